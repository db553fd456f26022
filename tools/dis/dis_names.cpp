// Names for addresses: the assembler's symbol files, and the console's own names,
// which cartridges use for the system ROM's entry points and data, the RAM
// variables they share with it, and the VIA's registers.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tools/dis/dis.h"

namespace {

// Fills and reads DisNames, which holds one name per 16-bit address. dis_load_symbols merges a
// symbol file into it and dis_add_console_names the built-in tables below; both add a name only
// where the address has none, so the source loaded first wins and the user's files have to come
// before the console's names. dis_name then wants an exact match, while dis_routine settles for
// the nearest name at or below the address. dis_hex writes numbers in the form the listing uses.
struct ConsoleName {
    uint16_t address;
    const char *name;
};

// The system ROM: entry points, then the data cartridges point at.
const ConsoleName kRomNames[] = {
    {0xF000, "Cold_Start"}, {0xF06C, "Warm_Start"}, {0xF14C, "Init_VIA"}, {0xF164, "Init_OS_RAM"},
    {0xF18B, "Init_OS"}, {0xF192, "Wait_Recal"}, {0xF1A2, "Set_Refresh"}, {0xF1AA, "DP_to_D0"},
    {0xF1AF, "DP_to_C8"}, {0xF1B4, "Read_Btns_Mask"}, {0xF1BA, "Read_Btns"}, {0xF1F5, "Joy_Analog"},
    {0xF1F8, "Joy_Digital"}, {0xF256, "Sound_Byte"}, {0xF259, "Sound_Byte_x"}, {0xF25B, "Sound_Byte_raw"},
    {0xF272, "Clear_Sound"}, {0xF27D, "Sound_Bytes"}, {0xF284, "Sound_Bytes_x"}, {0xF289, "Do_Sound"},
    {0xF28C, "Do_Sound_x"}, {0xF29D, "Intensity_1F"}, {0xF2A1, "Intensity_3F"}, {0xF2A5, "Intensity_5F"},
    {0xF2A9, "Intensity_7F"}, {0xF2AB, "Intensity_a"}, {0xF2BE, "Dot_ix_b"}, {0xF2C1, "Dot_ix"},
    {0xF2C3, "Dot_d"}, {0xF2C5, "Dot_here"}, {0xF2D5, "Dot_List"}, {0xF2DE, "Dot_List_Reset"},
    {0xF2E6, "Recalibrate"}, {0xF2F2, "Moveto_x_7F"}, {0xF2FC, "Moveto_d_7F"}, {0xF308, "Moveto_ix_FF"},
    {0xF30C, "Moveto_ix_7F"}, {0xF30E, "Moveto_ix_b"}, {0xF310, "Moveto_ix"}, {0xF312, "Moveto_d"},
    {0xF34A, "Reset0Ref_D0"}, {0xF34F, "Check0Ref"}, {0xF354, "Reset0Ref"}, {0xF35B, "Reset_Pen"},
    {0xF36B, "Reset0Int"}, {0xF373, "Print_Str_hwyx"}, {0xF378, "Print_Str_yx"}, {0xF37A, "Print_Str_d"},
    {0xF385, "Print_List_hw"}, {0xF38A, "Print_List"}, {0xF38C, "Print_List_chk"}, {0xF391, "Print_Ships_x"},
    {0xF393, "Print_Ships"}, {0xF3AD, "Mov_Draw_VLc_a"}, {0xF3B1, "Mov_Draw_VL_b"}, {0xF3B5, "Mov_Draw_VLcs"},
    {0xF3B7, "Mov_Draw_VL_ab"}, {0xF3B9, "Mov_Draw_VL_a"}, {0xF3BC, "Mov_Draw_VL"}, {0xF3BE, "Mov_Draw_VL_d"},
    {0xF3CE, "Draw_VLc"}, {0xF3D2, "Draw_VL_b"}, {0xF3D6, "Draw_VLcs"}, {0xF3D8, "Draw_VL_ab"},
    {0xF3DA, "Draw_VL_a"}, {0xF3DD, "Draw_VL"}, {0xF3DF, "Draw_Line_d"}, {0xF404, "Draw_VLp_FF"},
    {0xF408, "Draw_VLp_7F"}, {0xF40C, "Draw_VLp_scale"}, {0xF40E, "Draw_VLp_b"}, {0xF410, "Draw_VLp"},
    {0xF434, "Draw_Pat_VL_a"}, {0xF437, "Draw_Pat_VL"}, {0xF439, "Draw_Pat_VL_d"}, {0xF46E, "Draw_VL_mode"},
    {0xF495, "Print_Str"}, {0xF511, "Random_3"}, {0xF517, "Random"}, {0xF533, "Init_Music_Buf"},
    {0xF53F, "Clear_x_b"}, {0xF542, "Clear_C8_RAM"}, {0xF545, "Clear_x_256"}, {0xF548, "Clear_x_d"},
    {0xF550, "Clear_x_b_80"}, {0xF552, "Clear_x_b_a"}, {0xF55A, "Dec_3_Counters"}, {0xF55E, "Dec_6_Counters"},
    {0xF563, "Dec_Counters"}, {0xF56D, "Delay_3"}, {0xF571, "Delay_2"}, {0xF575, "Delay_1"},
    {0xF579, "Delay_0"}, {0xF57A, "Delay_b"}, {0xF57D, "Delay_RTS"}, {0xF57E, "Bitmask_a"},
    {0xF584, "Abs_a_b"}, {0xF58B, "Abs_b"}, {0xF593, "Rise_Run_Angle"}, {0xF5D9, "Get_Rise_Idx"},
    {0xF5DB, "Get_Run_Idx"}, {0xF5EF, "Get_Rise_Run"}, {0xF5FF, "Rise_Run_X"}, {0xF601, "Rise_Run_Y"},
    {0xF603, "Rise_Run_Len"}, {0xF610, "Rot_VL_ab"}, {0xF616, "Rot_VL"}, {0xF61F, "Rot_VL_Mode"},
    {0xF62B, "Rot_VL_M_dft"}, {0xF637, "Rot_VL_dft"}, {0xF65B, "Xform_Run_a"}, {0xF65D, "Xform_Run"},
    {0xF661, "Xform_Rise_a"}, {0xF663, "Xform_Rise"}, {0xF67F, "Move_Mem_a_1"}, {0xF683, "Move_Mem_a"},
    {0xF687, "Init_Music_chk"}, {0xF68D, "Init_Music"}, {0xF692, "Init_Music_x"}, {0xF7A9, "Select_Game"},
    {0xF835, "Display_Option"}, {0xF84F, "Clear_Score"}, {0xF85E, "Add_Score_a"}, {0xF87C, "Add_Score_d"},
    {0xF8B7, "Strip_Zeros"}, {0xF8C7, "Compare_Score"}, {0xF8D8, "New_High_Score"},
    {0xF8E5, "Obj_Will_Hit_u"}, {0xF8F3, "Obj_Will_Hit"}, {0xF8FF, "Obj_Hit"}, {0xF92E, "Explosion_Snd"},
    {0xF9F4, "Char_Table"}, {0xFBD4, "Char_Table_End"}, {0xFC6D, "Sine_Table"}, {0xFC8D, "Freq_Table"},
    {0xFD0D, "music1"}, {0xFD1D, "music2"}, {0xFD81, "music3"}, {0xFDD3, "music4"}, {0xFE38, "music5"},
    {0xFE76, "music6"}, {0xFEC6, "music7"}, {0xFEF8, "music8"}, {0xFF26, "music9"}, {0xFF44, "musica"},
    {0xFF62, "musicb"}, {0xFF7A, "musicc"}, {0xFF8F, "musicd"}, {0xFF9F, "Draw_Grid_VL"},
};

// RAM variables shared between cartridges and the system ROM.
const ConsoleName kRamNames[] = {
    {0xC800, "Vec_Snd_Shadow"}, {0xC80F, "Vec_Btn_State"}, {0xC810, "Vec_Prev_Btns"}, {0xC811, "Vec_Buttons"},
    {0xC812, "Vec_Button_1_1"}, {0xC813, "Vec_Button_1_2"}, {0xC814, "Vec_Button_1_3"},
    {0xC815, "Vec_Button_1_4"}, {0xC816, "Vec_Button_2_1"}, {0xC817, "Vec_Button_2_2"},
    {0xC818, "Vec_Button_2_3"}, {0xC819, "Vec_Button_2_4"}, {0xC81A, "Vec_Joy_Resltn"},
    {0xC81B, "Vec_Joy_1_X"}, {0xC81C, "Vec_Joy_1_Y"}, {0xC81D, "Vec_Joy_2_X"}, {0xC81E, "Vec_Joy_2_Y"},
    {0xC81F, "Vec_Joy_Mux_1_X"}, {0xC820, "Vec_Joy_Mux_1_Y"}, {0xC821, "Vec_Joy_Mux_2_X"},
    {0xC822, "Vec_Joy_Mux_2_Y"}, {0xC823, "Vec_Misc_Count"}, {0xC824, "Vec_0Ref_Enable"},
    {0xC825, "Vec_Loop_Count"}, {0xC827, "Vec_Brightness"}, {0xC828, "Vec_Dot_Dwell"},
    {0xC829, "Vec_Pattern"}, {0xC82A, "Vec_Text_Height"}, {0xC82B, "Vec_Text_Width"}, {0xC82C, "Vec_Str_Ptr"},
    {0xC82E, "Vec_Counter_1"}, {0xC82F, "Vec_Counter_2"}, {0xC830, "Vec_Counter_3"},
    {0xC831, "Vec_Counter_4"}, {0xC832, "Vec_Counter_5"}, {0xC833, "Vec_Counter_6"},
    {0xC834, "Vec_RiseRun_Tmp"}, {0xC836, "Vec_Angle"}, {0xC837, "Vec_Run_Index"}, {0xC839, "Vec_Rise_Index"},
    {0xC83B, "Vec_RiseRun_Len"}, {0xC83D, "Vec_Rfrsh"}, {0xC83F, "Vec_Music_Work"},
    {0xC84D, "Vec_Freq_Table"}, {0xC84F, "Vec_ADSR_Table"}, {0xC851, "Vec_Twang_Table"},
    {0xC853, "Vec_Music_Ptr"}, {0xC855, "Vec_Music_Chan"}, {0xC856, "Vec_Music_Flag"},
    {0xC857, "Vec_Duration"}, {0xC858, "Vec_Music_Twang"}, {0xC85E, "Vec_ADSR_Timers"},
    {0xC861, "Vec_Music_Freq"}, {0xC867, "Vec_Expl_Flag"}, {0xC877, "Vec_Expl_Timer"},
    {0xC879, "Vec_Num_Players"}, {0xC87A, "Vec_Num_Game"}, {0xC87B, "Vec_Seed_Ptr"},
    {0xC87D, "Vec_Random_Seed"}, {0xCBEA, "Vec_Default_Stk"}, {0xCBEB, "Vec_High_Score"},
    {0xCBF2, "Vec_SWI3_Vector"}, {0xCBF5, "Vec_FIRQ_Vector"}, {0xCBF8, "Vec_IRQ_Vector"},
    {0xCBFB, "Vec_SWI_Vector"}, {0xCBFE, "Vec_Cold_Flag"},
};

// The VIA 6522's registers, as the system ROM names them.
const ConsoleName kViaNames[] = {
    {0xD000, "VIA_ORB"}, {0xD001, "VIA_ORA"}, {0xD002, "VIA_DDRB"}, {0xD003, "VIA_DDRA"},
    {0xD004, "VIA_T1CL"}, {0xD005, "VIA_T1CH"}, {0xD006, "VIA_T1LL"}, {0xD007, "VIA_T1LH"},
    {0xD008, "VIA_T2CL"}, {0xD009, "VIA_T2CH"}, {0xD00A, "VIA_SR"}, {0xD00B, "VIA_ACR"}, {0xD00C, "VIA_PCR"},
    {0xD00D, "VIA_IFR"}, {0xD00E, "VIA_IER"}, {0xD00F, "VIA_ORA_NH"},
};

// A dot anywhere in the name makes it local; dis_load_symbols gives such a name up for one without
// a dot.
bool local_name(const std::string &name) { return name.find('.') != std::string::npos; }

}  // namespace

// Collects the file in a map of its own and merges it only after the last line has been read. A
// bad line therefore returns false with error set and names unchanged, even when good lines came
// before it.
bool dis_load_symbols(DisNames &names, const std::string &path, std::string &error) {
    std::ifstream in(path);
    if (!in) {
        error = "can't read " + path;
        return false;
    }
    // Settles which name wins among those this file gives to one address; names from files loaded
    // earlier play no part until the merge.
    std::map<uint16_t, std::string> mine;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        number++;
        std::istringstream fields(line);
        std::string name, value;
        // A line with no fields is skipped, but it still counts in number, so error messages give
        // the line as an editor shows it.
        if (!(fields >> name)) continue;
        // The value needs the dollar sign and at least one character after it. Fields after the
        // value are not read.
        if (!(fields >> value) || value.size() < 2 || value[0] != '$') {
            error = path + ":" + std::to_string(number) + ": not a NAME $VALUE line";
            return false;
        }
        char *end = nullptr;
        unsigned long v = std::strtoul(value.c_str() + 1, &end, 16);
        // strtoul stops at the first character that is no hex digit, so anything left over makes
        // the line bad: $12G4 stops at the G and is refused.
        if (*end != '\0') {
            error = path + ":" + std::to_string(number) + ": not a NAME $VALUE line";
            return false;
        }
        // Values beyond 16 bits are constants, not addresses.
        if (v > 0xFFFF) continue;
        auto found = mine.find(uint16_t(v));
        // The first name for an address stays, unless it is local and a later one is not. With
        // loop.1, Main and Other all at $0100, Main replaces loop.1 and Other is then ignored.
        if (found == mine.end() || (local_name(found->second) && !local_name(name))) mine[uint16_t(v)] = name;
    }
    // emplace leaves an existing entry alone, so an earlier file's name stays even if it is local
    // and this file's is not.
    for (const auto &[address, name] : mine) names.by_address.emplace(address, name);
    return true;
}

// N comes from the table's own size, so rows can be added to a table without a count to keep in
// step.
template <size_t N> void add_names(DisNames &names, const ConsoleName (&table)[N]) {
    for (const ConsoleName &n : table) names.by_address.emplace(n.address, n.name);
}

// Has to run after the symbol files are loaded; run before them, it would keep the user's names
// off the console's addresses.
void dis_add_console_names(DisNames &names) {
    add_names(names, kRomNames);
    add_names(names, kRamNames);
    add_names(names, kViaNames);
}

// Null means that the address has no name of its own. Otherwise the pointer leads to the table's
// own string, so it must not outlive names.
const std::string *dis_name(const DisNames &names, uint16_t address) {
    auto found = names.by_address.find(address);
    return found == names.by_address.end() ? nullptr : &found->second;
}

// Gives NAME or NAME+DISTANCE, with the distance in decimal, or an empty string when no name is
// near enough. With the console's names alone, $F1AD lies 3 past $F1AA and gives DP_to_D0+3,
// provided max_distance is at least 3.
std::string dis_routine(const DisNames &names, uint16_t address, int max_distance) {
    auto it = names.by_address.upper_bound(address);
    // upper_bound finds the first name above the address. If that is the first entry of all,
    // nothing lies at or below the address and there is no entry to step back to.
    if (it == names.by_address.begin()) return "";
    --it;
    int distance = address - it->first;
    // The shift by 13 compares 8K blocks, so a name does not reach into the next one: $E005 is in
    // block 7, and VIA_ORA_NH at $D00F in block 6 cannot name it, however large max_distance is.
    if (distance > max_distance || (it->first >> 13) != (address >> 13)) return "";
    return distance == 0 ? it->second : it->second + "+" + std::to_string(distance);
}

std::string dis_hex(unsigned value, int digits) {
    char buf[8];
    // digits is a minimum width, so 5 with two digits gives $05. The mask keeps the value to four
    // hex digits, which fit buf with the dollar sign; bits above 16 are dropped.
    std::snprintf(buf, sizeof buf, "$%0*X", digits, value & 0xFFFF);
    return buf;
}
