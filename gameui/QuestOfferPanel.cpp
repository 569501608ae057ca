/*
 * Draws a quest's title and the text of its mode, and carries out the player's reply to it. The
 * panel works on its own copy of the quest record and keeps the site's id and owner instead of its
 * pointer, so Accept looks the building up again when it needs it. The mode picks the text and
 * decides what Accept does. A right answer in SubmitAnswer only moves the panel to the goal-met
 * mode; a following Accept then completes the quest.
 */
#include "gameui/QuestOfferPanel.h"

#include "engine/core/GameText.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/WorldEffects.h"
#include "world/Building.h"
#include "world/ObjectManager.h"
#include "world/PlayerHeroes.h"
#include "net/PlayerState.h"
#include "world/Quest.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int32_t kTextFont = 1;
constexpr int32_t kLineHeight = 16;
constexpr int32_t kMargin = 12;
constexpr int16_t kNoticeUnits = 4;


}  // namespace

QuestOfferPanel::QuestOfferPanel(int16_t mode, const QuestRecord& quest, Building* site)
    : GamePanel(kStandardWidth, kStandardHeight, kDefaultPosition, kDefaultPosition, kQuestOfferPanelKind),
      mMode(mode), mQuest(quest), mSiteId(site != nullptr ? site->GetId() : kNoObjectId),
      mSiteOwner(site != nullptr ? site->GetOwner() : 0) {}

const char* QuestOfferPanel::ModeText() const {
    // A mode outside the record's texts shows an empty text instead of reading past the array.
    if (mMode < 0 || mMode >= kQuestTextCount) return "";
    const char* text = mQuest.texts[mMode];
    // A text of the file fills its field without a terminator at worst.
    static char shown[kQuestTextSize + 1];
    std::memcpy(shown, text, kQuestTextSize);
    shown[kQuestTextSize] = '\0';
    // The result points into one static buffer shared by all panels, so it holds only until the
    // next call.
    return shown;
}

void QuestOfferPanel::Draw(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (gGraphics == nullptr || !Meets(x, y, width, height)) return;
    char title[kQuestTitleSize + 1];
    std::memcpy(title, mQuest.title, kQuestTitleSize);
    title[kQuestTitleSize] = '\0';
    const int32_t left = Left() + kMargin;
    const int32_t top = Top() + kMargin;
    (void)gGraphics->DrawTextLeft(kTextFont, -1, left, top, title);
    (void)gGraphics->DrawTextLeft(kTextFont, -1, left, top + 2 * kLineHeight, ModeText());
}

QuestOfferPanel::Result QuestOfferPanel::Accept(bool byEnter) {
    Unit* hero = LocalPlayerHero();
    Building* site = gObjects != nullptr ? gObjects->FindBuilding(mSiteId, mSiteOwner) : nullptr;
    if (mMode == kQuestModeOffer || mMode == kQuestModeCompletesAtOnce) {
        // A click in mode 3 completes at once, so the accept cue is left to the completion.
        const bool cue = mMode == kQuestModeOffer || byEnter;
        (void)Quest::Accept(hero, site, mQuest, cue);
    }
    // Mode 3 passes both conditions, so the quest is taken first and completed right after.
    if (mMode == kQuestModeGoalMet || mMode == kQuestModeCompletesAtOnce) Quest::Complete(hero);
    return Result::kClose;
}

QuestOfferPanel::Result QuestOfferPanel::SubmitAnswer(const char* answer) {
    if (!TakesAnswer() || answer == nullptr) return Result::kClose;
    char expected[kQuestAnswerLength + 1] = {};
    std::memcpy(expected, mQuest.goalCode, kQuestAnswerLength);
    // Counting stops at 16, one more than an answer may have, so a longer entry fails the length
    // test instead of matching on its first 15 characters.
    const size_t typed = strnlen(answer, kQuestAnswerLength + 1);
    bool match = typed <= kQuestAnswerLength && typed == std::strlen(expected);
    for (size_t i = 0; match && i < typed; ++i) {
        match = std::tolower(static_cast<unsigned char>(answer[i])) == std::tolower(static_cast<unsigned char>(expected[i]));
    }
    if (match) {
        mMode = kQuestModeGoalMet;
        return Result::kKeepOpen;
    }
    if (gWorldEffects != nullptr) {
        gWorldEffects->SetMessageText(GetGameText(kWrongAnswerText, nullptr, 0), kMainMessageBox);
        gWorldEffects->ShowMessageBox(0, kNoticeUnits, -1, kMainMessageBox);
    }
    return Result::kClose;
}
