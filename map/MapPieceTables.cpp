// The terrain piece codes in their fixed load order; scenario files store pieces by index.

#include "map/MapTypes.h"

// Two parallel tables describe the terrain pieces: a four-character code for each index, and a
// flag for those that bring palettes of their own. An entry's position is its meaning, so
// inserting, removing or sorting codes would make stored indices name other pieces; index 86 is
// TSF0, and flag 86 is true. Both arrays take their length from kMapPieceCount, and the language
// fills a short list with null pointers or false without an error. The trailing numbers give the
// index of a row's first entry, ten codes to a row here but twenty flags to a row below.
const char* const kTerrainPieceCodes[kMapPieceCount] = {
    "TGX0", "TGKA", "TGKB", "TGKC", "TGKD", "TGKE", "TGKF", "TGKG", "TGKH", "TGKI",  // 0
    "TGKJ", "TGKK", "TGKL", "TGKM", "TGKN", "TGKO", "TGKP", "TGKQ", "TGKR", "TGKS",  // 10
    "TGKT", "TGX1", "TGX2", "TGX3", "TKX0", "TGSA", "TGSB", "TGSC", "TGSD", "TGSE",  // 20
    "TGSF", "TGSG", "TGSH", "TGSI", "TGSJ", "TGSK", "TGSL", "TGSM", "TGSN", "TGSO",  // 30
    "TGSP", "TGSQ", "TGSR", "TGSS", "TGST", "TSX0", "TWX0", "TWF0", "TWSA", "TWSB",  // 40
    "TWSC", "TWSD", "TWSE", "TWSF", "TWSG", "TWSH", "TWSI", "TWSJ", "TWSK", "TWSL",  // 50
    "TWSM", "TWSN", "TWSO", "TWSP", "TWSQ", "TWSR", "TWSS", "TWST", "TWF1", "TWF2",  // 60
    "TWF3", "TWF4", "TGF0", "TGF1", "TGF2", "TGF3", "TGF4", "TGF5", "TGF6", "TGF7",  // 70
    "TGF8", "TGF9", "TGFA", "TWF5", "TKF0", "TKF1", "TSF0", "TSF1", "TSF2", "TSF3",  // 80
    "TGS0", "TGS1", "TGS2", "TGS3", "TGS4", "TGS5", "TGS6", "TGS7", "TSF4", "TSF5",  // 90
    "TSF6", "TSF7", "TWKA", "TWKB", "TWKC", "TWKD", "TWKE", "TWKF", "TWKG", "TWKH",  // 100
    "TWKI", "TWKJ", "TWKK", "TWKL", "TWKM", "TWKN", "TWKO", "TWKP", "TWKQ", "TWKR",  // 110
    "TWKS", "TWKT", "TGFB", "TGFC", "TGFD", "TGFE", "TGFF", "TGFG", "TGFH", "TDX0",  // 120
    "TGDA", "TGDB", "TGDC", "TGDD", "TGDE", "TGDF", "TGDG", "TGDH", "TGDI", "TGDJ",  // 130
    "TGDK", "TGDL", "TGDM", "TGDN", "TGDO", "TGDP", "TGDQ", "TGDR", "TGDS", "TGDT",  // 140
    "TTG0", "TTG1", "TTG2", "TTG3", "TTG4", "TTG5", "TTG6", "TTG7", "TTG8", "TTG9",  // 150
    "TTGA", "TTGB", "TTGC", "TTGD", "TTGE", "TTGF", "TTGG", "TTGH", "TTGI", "TTGJ",  // 160
    "TTGK", "TTGL", "TTGM", "TTGN", "TTGO", "TTGP", "TOXX", "TWF6", "TWF7", "TPX0",  // 170
    "TDKA", "TDKB", "TDKC", "TDKD", "TDKE", "TDKF", "TDKG", "TDKH", "TDKI", "TDKJ",  // 180
    "TDKK", "TDKL", "TDKM", "TDKN", "TDKO", "TDKP", "TDKQ", "TDKR", "TDKS", "TDKT",  // 190
    "TDSA", "TDSB", "TDSC", "TDSD", "TDSE", "TDSF", "TDSG", "TDSH", "TDSI", "TDSJ",  // 200
    "TDSK", "TDSL", "TDSM", "TDSN", "TDSO", "TDSP", "TDSQ", "TDSR", "TDSS", "TDST",  // 210
    "TPGA", "TPGB", "TPGC", "TPGD", "TPGE", "TPGF", "TPGG", "TPGH", "TPGI", "TPGJ",  // 220
    "TPGK", "TPGL", "TPGM", "TPGN", "TPGO", "TPGP", "TPGQ", "TPGR", "TPGS", "TPGT",  // 230
    "TPDA", "TPDB", "TPDC", "TPDD", "TPDE", "TPDF", "TPDG", "TPDH", "TPDI", "TPDJ",  // 240
    "TPDK", "TPDL", "TPDM", "TPDN", "TPDO", "TPDP", "TPDQ", "TPDR", "TPDS", "TPDT",  // 250
    "TPSA", "TPSB", "TPSC", "TPSD", "TPSE", "TPSF", "TPSG", "TPSH", "TPSI", "TPSJ",  // 260
    "TPSK", "TPSL", "TPSM", "TPSN", "TPSO", "TPSP", "TPSQ", "TPSR", "TPSS", "TPST",  // 270
    "TSKA", "TSKB", "TSKC", "TSKD", "TSKE", "TSKF", "TSKG", "TSKH", "TSKI", "TSKJ",  // 280
    "TSKK", "TSKL", "TSKM", "TSKN", "TSKO", "TSKP", "TSKQ", "TSKR", "TSKS", "TSKT",  // 290
    "TD30", "TD31", "TD32", "TD33", "TD34", "TD35", "TD36", "TD37", "TRF0", "TRF1",  // 300
    "TRF2", "TRF3", "TRGA", "TRGB", "TRGC", "TRGD", "TRGE", "TRGF", "TRGG", "TRGH",  // 310
    "TRGI", "TRGJ", "TRGK", "TRGL", "TRGM", "TRGN", "TRKA", "TRKB", "TRKC", "TRKD",  // 320
    "TRKE", "TRKF", "TRKG", "TRKH", "TRKI", "TRKJ", "TRKK", "TRKL", "TRKM", "TRKN",  // 330
    "TRK0", "TRK1", "TRK2", "TRK3", "TRK4", "TRK5", "TRK6", "TRK7", "THX0", "THGA",  // 340
    "THGB", "THGC", "THGD", "THGE", "THGF", "THGG", "THGH", "THGI", "THGJ", "THGK",  // 350
    "THGL", "THGM", "THGN", "THGO", "THGP", "TJX0", "TJGA", "TJGB", "TJGC", "TJGD",  // 360
    "TJGE", "TJGF", "TJGG", "TJGH", "TJGI", "TJGJ", "TJGK", "TJGL", "TJGM", "TJGN",  // 370
    "TJGO", "TJGP", "TZX0", "TZGA", "TZGB", "TZGC", "TZGD", "TZGE", "TZGF", "TZGG",  // 380
    "TZGH", "TZGI", "TZGJ", "TZGK", "TZGL", "TZGM", "TZGN", "TZGO", "TZGP", "TC00",  // 390
    "TC01", "TC02", "TC03", "TF00", "TF01", "TF02", "TF03", "TF04", "TF05", "TF06",  // 400
    "TSF8", "TSF9", "TSFA", "TSFB", "TGFI", "TGBA", "TGBB", "TGBC", "TGBD", "TGBE",  // 410
    "TGBF", "TGBG", "TGBH", "TGBI", "TGBJ", "TGBK", "TGBL", "TGBM", "TGBN", "TGBO",  // 420
    "TGBP", "TGBQ", "TGBR", "TGBS", "TGBT", "TBDA", "TBDB", "TBDC", "TBDD", "TBDE",  // 430
    "TBDF", "TBDG", "TBDH", "TBDI", "TBDJ", "TBDK", "TBDL", "TBDM", "TBDN", "TBDO",  // 440
    "TBDP", "TBDQ", "TBDR", "TBDS", "TBDT", "TBX0", "TF10", "TF11", "TF12", "TF13",  // 450
    "TTD0", "TTD1", "TTD2", "TTD3", "TTD4", "TTD5", "TTD6", "TTD7", "TTD8", "TTD9",  // 460
    "TTDA", "TTDB", "TTDC", "TTDD", "TTDE", "TTDF", "TTDG", "TTDH", "TTDI", "TTDJ",  // 470
    "TTDK", "TTDL", "TTDM", "TTDN", "TTDO", "TTDP", "TTT0", "TTT1", "TTT2", "TTT3",  // 480
    "TC10", "TC11", "TC12", "TC13", "TF20", "TF21", "TF22", "TF23", "TF24", "TF25",  // 490
    "TF26", "TF27", "TF28", "TF29", "TF30", "TF31", "TF32", "TF33", "TF34", "TF35",  // 500
    "TF36", "TF37", "TF38", "TF40", "TF41", "TF50", "TF51", "TF52", "TF53", "TF60",  // 510
    "TF61", "TF62", "TF63", "TF70", "TF71", "TF72", "TC20", "TC21", "TC22", "TC23",  // 520
    "TDF0", "TDF1", "TDF2", "TDF3", "TDF4", "TDF5", "TDF6", "TDF7", "TDF8", "TDF9",  // 530
    "TDFA", "TDFB", "TDFC", "TDFD", "TDFE", "TDFF", "TDFG", "TC30", "TC31", "TC32",  // 540
    "TC33", "TKF2", "TKF3", "TKF4", "TGFL", "TGFM", "THF0", "THF1", "THF2", "THF3",  // 550
    "THF4", "TJF0", "TJF1", "TF80", "TF81", "TF82", "TF83", "TC40", "TC41", "TF90",  // 560
    "TF91",  // 570
};

// Pieces loaded with palette sets of their own.
const bool kTerrainPieceOwnPalettes[kMapPieceCount] = {
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 0
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 20
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 40
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 60
    false, false, false, false, false, false, true, true, true, true, false, false, false, false, false, false, false, false, true, true,  // 80
    true, true, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 100
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 120
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 140
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 160
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 180
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 200
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 220
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 240
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 260
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 280
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 300
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 320
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 340
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 360
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, true,  // 380
    true, true, true, true, true, true, true, true, true, true, false, false, false, false, false, false, false, false, false, false,  // 400
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 420
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 440
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,  // 460
    false, false, false, false, false, false, false, false, false, false, true, true, true, true, true, true, true, true, true, true,  // 480
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true,  // 500
    true, true, true, true, true, true, true, true, true, true, false, false, false, false, false, false, false, false, false, false,  // 520
    true, true, true, true, true, true, true, true, true, true, true, true, true, true, false, false, false, false, false, false,  // 540
    false, false, false, false, false, false, false, true, true, true, true,  // 560
};
