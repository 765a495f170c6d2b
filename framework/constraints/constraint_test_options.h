// The PPD options of the constraint-engine tests: pop-ups and a check box to rule on, a
// one-choice option and Duplex. Punch's default is its last choice, so that "the lowest enabled
// item" and "the default" differ; OutputBin has a single choice.
#pragma once

namespace wq::testing {

inline const char* const kOptions =
    "*OpenUI *MediaType/Media Type: PickOne\n"
    "*DefaultMediaType: Plain\n"
    "*MediaType Plain/Plain: \"\"\n"
    "*MediaType Thick/Thick: \"\"\n"
    "*MediaType Transparency/Transparency: \"\"\n"
    "*CloseUI: *MediaType\n"
    "*OpenUI *Staple/Staple: PickOne\n"
    "*DefaultStaple: None\n"
    "*Staple None/None: \"\"\n"
    "*Staple TopLeft/Top Left: \"\"\n"
    "*Staple Dual/Dual: \"\"\n"
    "*CloseUI: *Staple\n"
    "*OpenUI *Punch/Punch: PickOne\n"
    "*DefaultPunch: 3Hole\n"
    "*Punch None/None: \"\"\n"
    "*Punch 2Hole/2 Holes: \"\"\n"
    "*Punch 3Hole/3 Holes: \"\"\n"
    "*CloseUI: *Punch\n"
    "*OpenUI *Booklet/Booklet: Boolean\n"
    "*DefaultBooklet: False\n"
    "*Booklet False/Off: \"\"\n"
    "*Booklet True/On: \"\"\n"
    "*CloseUI: *Booklet\n"
    "*OpenUI *OutputBin/Output Tray: PickOne\n"
    "*DefaultOutputBin: Upper\n"
    "*OutputBin Upper/Upper: \"\"\n"
    "*CloseUI: *OutputBin\n"
    "*OpenUI *Duplex/Two-Sided: PickOne\n"
    "*DefaultDuplex: None\n"
    "*Duplex None/Off: \"\"\n"
    "*Duplex DuplexNoTumble/Long Edge: \"\"\n"
    "*Duplex DuplexTumble/Short Edge: \"\"\n"
    "*CloseUI: *Duplex\n"
    "*OpenUI *InputSlot/Tray: PickOne\n"
    "*DefaultInputSlot: Tray1\n"
    "*InputSlot Tray1/Tray 1: \"\"\n"
    "*InputSlot Tray2/Tray 2: \"\"\n"
    "*CloseUI: *InputSlot\n";

}  // namespace wq::testing
