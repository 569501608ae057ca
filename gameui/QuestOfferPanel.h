#pragma once
// The panel a quest site opens over the map: the quest's title, the text of its mode and the
// answer buttons. Mode 0 offers the quest, 1 shows it in progress, 2 its goal met, 3 an offer
// that completes at once, 5 a reminder. Holds its own copy of the quest. So far the buttons are
// reached through Accept, Decline and SubmitAnswer and the drawing is the text lines alone; its
// own frame, picture and controls come with the quest panel.

#include "gameui/GamePanel.h"
#include "world/QuestRecord.h"

#include <cstdint>

class Building;

inline constexpr uint8_t kQuestOfferPanelKind = kPanelKindQuestOffer;
inline constexpr int kQuestAnswerLength = 15;
inline constexpr int16_t kWrongAnswerText = 1149;

class QuestOfferPanel : public GamePanel {
public:
    QuestOfferPanel(int16_t mode, const QuestRecord& quest, Building* site);

    void Draw(int32_t x, int32_t y, int32_t width, int32_t height) override;

    enum class Result {
        kKeepOpen,
        kClose,
    };
    // The accept button (byEnter: taken by the Enter key): modes 0 and 3 take the quest, 2 and 3
    // complete it. The panel closes after it.
    Result Accept(bool byEnter);
    // The decline button: nothing changes.
    Result Decline() { return Result::kClose; }
    // A typed answer for a question goal (at most 15 characters are compared, ignoring case): a
    // match goes to mode 2, anything else closes with game text 1149.
    Result SubmitAnswer(const char* answer);

    int16_t Mode() const { return mMode; }
    const QuestRecord& Record() const { return mQuest; }
    // The text the panel shows in its mode.
    const char* ModeText() const;
    // Whether the panel takes a typed answer: a question goal held and not yet answered.
    bool TakesAnswer() const { return mQuest.goalType == kQuestGoalAnswer && (mMode == kQuestModeInProgress || mMode == kQuestModeReminder); }

private:
    int16_t mMode;
    QuestRecord mQuest;
    int32_t mSiteId;
    int16_t mSiteOwner;
};
