/*
 * Checks the options block from its defaults, through its byte image, to the file on disk.
 * Defaults builds a block from a processor speed, Encode and Decode turn it into the stored form
 * and back, and Load repairs what it reads into gOptions. The file tests point the file roots at a
 * temporary folder, so Options.dat is created and read there.
 */
#include "engine/core/Options.h"

#include "engine/core/ShellState.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

TEST(Options, DefaultsFollowTheProcessorSpeedBands) {
    struct Case {
        int mhz;
        uint8_t moveLoop, ambience, shadow, blood, sprite, reserved12, reserved14, highRes, notice;
    };
    // Effects switch on one after another as the speed rises. The rows 359 and 360 pin down the
    // exact step for high resolution, and the notice is on just where high resolution is off.
    const Case cases[] = {
        {233, 0, 0, 0, 0, 0, 0, 0, 0, 1},
        {243, 1, 0, 1, 1, 0, 0, 0, 0, 1},
        {276, 1, 1, 1, 1, 1, 0, 0, 0, 1},
        {310, 1, 1, 1, 1, 1, 1, 0, 0, 1},
        {343, 1, 1, 1, 1, 1, 1, 1, 0, 1},
        {359, 1, 1, 1, 1, 1, 1, 1, 0, 1},
        {360, 1, 1, 1, 1, 1, 1, 1, 1, 0},
        {3000, 1, 1, 1, 1, 1, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mhz);
        const OptionsBlock block = Options::Defaults(c.mhz);
        EXPECT_EQ(block.unitMoveLoop, c.moveLoop);
        EXPECT_EQ(block.terrainAmbience, c.ambience);
        EXPECT_EQ(block.shadowEffects, c.shadow);
        EXPECT_EQ(block.bloodEffects, c.blood);
        EXPECT_EQ(block.spriteEffects, c.sprite);
        EXPECT_EQ(block.reserved12, c.reserved12);
        EXPECT_EQ(block.reserved14, c.reserved14);
        EXPECT_EQ(block.highResolution, c.highRes);
        EXPECT_EQ(block.hiResNotice, c.notice);
        EXPECT_EQ(block.sound3d, 0);
        EXPECT_EQ(block.gameSpeed, 2);
        EXPECT_EQ(block.soundVolume, 120);
        EXPECT_EQ(block.difficulty, 1);
    }
}

TEST(Options, FileImageIsLittleEndianAtTheStoredOffsets) {
    OptionsBlock block = Options::Defaults(400);
    block.introCount = 0x0102;
    block.brightness = -2;
    std::strcpy(block.providerName, "Software Stereo");
    uint8_t image[kOptionsFileSize];
    block.Encode(image);
    EXPECT_EQ(image[290], 0x02);
    EXPECT_EQ(image[291], 0x01);
    // -2 is 0xFFFE in 16 bits, stored low byte first.
    EXPECT_EQ(image[16], 0xFE);
    EXPECT_EQ(image[17], 0xFF);
    EXPECT_EQ(image[6], 3);
    EXPECT_EQ(image[28], 120);
    // Compares 16 bytes: 15 characters and the terminator.
    EXPECT_EQ(std::memcmp(image + 32, "Software Stereo", 16), 0);
    EXPECT_EQ(image[5], 0);  // padding stays zero

    const OptionsBlock back = OptionsBlock::Decode(image);
    uint8_t again[kOptionsFileSize];
    back.Encode(again);
    // A field that Decode dropped or misplaced would make the second image differ.
    EXPECT_EQ(std::memcmp(image, again, kOptionsFileSize), 0);
}

TEST(Options, WriteDefaultsStoresTheBlockInTheGameFolder) {
    TempFolder data;
    ScopedFileRoots roots(data.Path());
    Options::WriteDefaults();
    const std::string file = data.Read("Options.dat");
    ASSERT_EQ(file.size(), static_cast<size_t>(kOptionsFileSize));
    uint8_t image[kOptionsFileSize];
    // WriteDefaults has to leave the same values in gOptions as in the file.
    gOptions.Encode(image);
    EXPECT_EQ(std::memcmp(file.data(), image, kOptionsFileSize), 0);
}

TEST(Options, TheOneReaderChecksWhatTheFileHolds) {
    TempFolder data;
    ScopedFileRoots roots(data.Path());
    OptionsBlock saved = Options::Defaults(233);
    saved.gameSpeed = 4;
    saved.sound3d = 1;
    std::strcpy(saved.providerName, "Software Stereo");
    uint8_t image[kOptionsFileSize];
    saved.Encode(image);
    const std::string whole(reinterpret_cast<const char*>(image), kOptionsFileSize);

    // A short file keeps what it holds and takes the rest from this machine's defaults.
    data.Write("Options.dat", whole.substr(0, 40));
    // Cleared first, so the nonzero values checked below must come from Load.
    gOptions = {};
    Options::Load();
    EXPECT_EQ(gOptions.gameSpeed, 4);
    EXPECT_EQ(gOptions.sound3d, 1);
    EXPECT_EQ(gOptions.difficulty, 1);
    EXPECT_EQ(gOptions.mouseCommandStyle, 1);

    std::string damaged = whole;
    // Fills the whole name field, bytes 32 to 287, and leaves no terminator; Load has to end the
    // string itself.
    damaged.replace(32, 256, std::string(256, 'S'));
    // Changes the low byte of the brightness to a value above the limit, which Load must bring
    // down.
    damaged[16] = 20;
    data.Write("Options.dat", damaged);
    Options::Load();
    EXPECT_EQ(std::strlen(gOptions.providerName), sizeof gOptions.providerName - 1);
    EXPECT_EQ(gOptions.brightness, kMaxOptionsBrightness);

    data.Write("Options.dat", whole);
    gSimpleSound = 1;
    Options::Load();
    // Lowered at once, so the flag does not affect the later Load or other tests.
    gSimpleSound = 0;
    EXPECT_EQ(gOptions.sound3d, 0);
    EXPECT_STREQ(gOptions.providerName, "");
    // Simple sound changes only the options in memory; the player's saved choice stays in the
    // file.
    EXPECT_EQ(data.Read("Options.dat"), whole);

    std::remove(data.Native("Options.dat").c_str());
    Options::Load();
    // With no file to read, Load writes a complete one.
    EXPECT_EQ(data.Read("Options.dat").size(), static_cast<size_t>(kOptionsFileSize));
}
