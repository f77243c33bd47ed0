/*
 * Checks the generated header as one complete string, so that a wrong tab, newline or macro order
 * fails as surely as a wrong value. kDefaultHeader holds the expected text for an untouched
 * ScriptState. The table-driven test sets a few fields per case and builds its expected text by
 * swapping single lines of that default. A new macro in the writer therefore needs a line at the
 * matching place in kDefaultHeader, and both tests fail until it is there.
 */
#include "make/defaults_header.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tks {
namespace {

// The whole header for a script that sets nothing.
const std::string kDefaultHeader =
    "/*\n"
    " * Tallyscript\n"
    " *\n"
    " * Customized defaults\n"
    " *\n"
    " * Automaticaly created by TKS 3.0\n"
    " *\n"
    " * Written by tickard -k; a later run replaces it and keeps this one as .old.\n"
    " * Build tickard with -DTICKARD_DEFAULTS=<this directory> to make these the defaults.\n"
    " */\n"
    "\n"
    "#ifndef\tTKSDEFAULTS_H\n"
    "#define\tTKSDEFAULTS_H\n"
    "\n"
    "#define\tTKSDEFAULTOPTIMIZE\t0\n"
    "#define\tTKSDEFAULTTIMEZONE\tSTZ\n"
    "#define\tTKSDEFAULTTIMEZONEOFFSET\t0L\n"
    "#define\tTKSDEFAULTSHOWSECONDS\t0\n"
    "#define\tTKSDEFAULTTRANSPARENT\t0\n"
    "#define\tTKSDEFAULTVERTICAL\t0\n"
    "#define\tTKSDEFAULTEXPIRES\t0\n"
    "#define\tTKSDEFAULTTPAD\t0\n"
    "#define\tTKSDEFAULTBPAD\t0\n"
    "#define\tTKSDEFAULTLPAD\t0\n"
    "#define\tTKSDEFAULTRPAD\t0\n"
    "#define\tTKSDEFAULTKERNHEAD\t0\n"
    "#define\tTKSDEFAULTKERNTAIL\t0\n"
    "#define\tTKSDEFAULTKERNDIGITS\t0\n"
    "#define\tTKSDEFAULTKERNCOMMAS\t0\n"
    "#define\tTKSDEFAULTKERNSPACES\t0\n"
    "#define\tTKSDEFAULTKERNDOTS\t0\n"
    "#define\tTKSDEFAULTKERNDASHES\t0\n"
    "#define\tTKSDEFAULTKERNCOLONS\t0\n"
    "#define\tTKSDEFAULTKERNPLUSSES\t0\n"
    "#define\tTKSDEFAULTKERNMINUSES\t0\n"
    "#define\tTKSDEFAULTKERNTIMES\t0\n"
    "#define\tTKSDEFAULTKERNZONES\t0\n"
    "#define\tTKSDEFAULTFRAMETYPE\t0\n"
    "#define\tTKSDEFAULTHALIGNHEAD\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNTAIL\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNDIGITS\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNCOMMAS\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNSPACES\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNDOTS\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNDASHES\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNCOLONS\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNPLUSSES\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNMINUSES\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNTIMES\tCENTER\n"
    "#define\tTKSDEFAULTHALIGNZONES\tCENTER\n"
    "#define\tTKSDEFAULTVALIGNHEAD\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNTAIL\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNDIGITS\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNCOMMAS\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNSPACES\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNDOTS\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNDASHES\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNCOLONS\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNPLUSSES\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNMINUSES\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNTIMES\tMIDDLE\n"
    "#define\tTKSDEFAULTVALIGNZONES\tMIDDLE\n"
    "#define\tTKSDEFAULTHASHIFTHEAD\t0\n"
    "#define\tTKSDEFAULTHASHIFTTAIL\t0\n"
    "#define\tTKSDEFAULTHASHIFTDIGITS\t0\n"
    "#define\tTKSDEFAULTHASHIFTCOMMAS\t0\n"
    "#define\tTKSDEFAULTHASHIFTSPACES\t0\n"
    "#define\tTKSDEFAULTHASHIFTDOTS\t0\n"
    "#define\tTKSDEFAULTHASHIFTDASHES\t0\n"
    "#define\tTKSDEFAULTHASHIFTCOLONS\t0\n"
    "#define\tTKSDEFAULTHASHIFTPLUSSES\t0\n"
    "#define\tTKSDEFAULTHASHIFTMINUSES\t0\n"
    "#define\tTKSDEFAULTHASHIFTTIMES\t0\n"
    "#define\tTKSDEFAULTHASHIFTZONES\t0\n"
    "#define\tTKSDEFAULTVASHIFTHEAD\t0\n"
    "#define\tTKSDEFAULTVASHIFTTAIL\t0\n"
    "#define\tTKSDEFAULTVASHIFTDIGITS\t0\n"
    "#define\tTKSDEFAULTVASHIFTCOMMAS\t0\n"
    "#define\tTKSDEFAULTVASHIFTSPACES\t0\n"
    "#define\tTKSDEFAULTVASHIFTDOTS\t0\n"
    "#define\tTKSDEFAULTVASHIFTDASHES\t0\n"
    "#define\tTKSDEFAULTVASHIFTCOLONS\t0\n"
    "#define\tTKSDEFAULTVASHIFTPLUSSES\t0\n"
    "#define\tTKSDEFAULTVASHIFTMINUSES\t0\n"
    "#define\tTKSDEFAULTVASHIFTTIMES\t0\n"
    "#define\tTKSDEFAULTVASHIFTZONES\t0\n"
    "#define\tTKSDEFAULTHSHIFTFLAG\t0\n"
    "#define\tTKSDEFAULTVSHIFTFLAG\t0\n"
    "#define\tTKSDEFAULTHSHIFT\t0\n"
    "#define\tTKSDEFAULTVSHIFT\t0\n"
    "#define\tTKSDEFAULTGROUP\t3\n"
    "#define\tTKSDEFAULTGROUPSEPARATOR\tCOMMAS\n"
    "#define\tTKSDEFAULTREVCOM\t0\n"
    "#define\tTKSDEFAULTREVDIG\t0\n"
    "\n"
    "#define\tTKSDEFAULTDEFINECHAR\t\",:-TZ\"\n"
    "\n"
    "#define\tBKGRED\t255\n"
    "#define\tBKGGREEN\t255\n"
    "#define\tBKGBLUE\t255\n"
    "#define\tINVISRED\t7\n"
    "#define\tINVISGREEN\t17\n"
    "#define\tINVISBLUE\t37\n"
    "#define\tTTRED\t0\n"
    "#define\tTTGREEN\t0\n"
    "#define\tTTBLUE\t0\n"
    "\n"
    "#endif\t/* TKSDEFAULTS_H not defined */\n";

// Runs the writer into a fresh in-memory sink, so no text carries over from one call to the next.
std::string header_for(const ScriptState& state) {
  tks::StringSink out;
  write_defaults_header(out, state);
  return out.str();
}

/// The default header with each whole line `from` replaced by `to`.
std::string default_header_with(const std::vector<std::pair<std::string, std::string>>& changes) {
  // Works on a copy, since kDefaultHeader is shared by all cases. The changes are applied one
  // after another to this copy; their order does not matter as long as each names a different
  // macro.
  std::string text = kDefaultHeader;
  for (const auto& [from, to] : changes) {
    // The newlines on both sides tie the match to a whole line. Without the one at the end, a
    // search for a value of 0 would also match the start of a line ending in 0L.
    const std::string line = "\n" + from + "\n";
    const std::size_t at = text.find(line);
    // This expectation does not stop the test: a misspelt default line is reported by its text,
    // and the remaining changes are still applied.
    EXPECT_NE(at, std::string::npos) << from;
    // The guard is needed because replace throws std::out_of_range when given npos as position.
    // Both newlines are put back, so a neighbouring line can still be found by the next change, as
    // with the two adjacent shift flag macros.
    if (at != std::string::npos) text.replace(at, line.size(), "\n" + to + "\n");
  }
  return text;
}

// Pins the defaults of ScriptState along with the format. Several are not zero: groups of 3 with
// commas, the text characters, a background of 255 in each channel and the 7, 17, 37 triple.
// Changing one of these initial values breaks this test even if the writer is untouched.
TEST(DefaultsHeader, ScriptThatSetsNothing) { EXPECT_EQ(header_for(ScriptState{}), kDefaultHeader); }

// One row of the table below. The name appears only in failure messages, set modifies a state that
// starts from the defaults, and changes has to list every line that set affects, because the full
// texts are compared.
struct SettingCase {
  const char* name;
  std::function<void(ScriptState&)> set;
  std::vector<std::pair<std::string, std::string>> changes;  ///< default line, expected line
};

// Compares the entire header for each case, so a setting that leaks into a second macro fails just
// like one that is missing from its own.
TEST(DefaultsHeader, NonDefaultSettings) {
  // Cases with one field show the formatting rules by themselves. A kern of -2 must appear as
  // (-2). An offset of (1 << 32) + 3600 must lose its high half and give 3600L. A group size of
  // 0xFFFFFFFF must come out as (-1), as number() narrows it to a signed 32-bit value. A 0 in
  // place of the colon cuts the text ,:-TZ down to the comma before it.
  const std::vector<SettingCase> cases = {
      {"kern head -2",
       [](ScriptState& s) { s.kern[KC_HEAD] = -2; },
       {{"#define\tTKSDEFAULTKERNHEAD\t0", "#define\tTKSDEFAULTKERNHEAD\t(-2)"}}},
      {"utc - 3600",
       [](ScriptState& s) {
         // Two separate macros change: any nonzero time_zone selects the word UTC, and the offset
         // of -3600 shows the parentheses around both value and suffix.
         s.time_zone = 1;
         s.zone_offset = -3600;
       },
       {{"#define\tTKSDEFAULTTIMEZONE\tSTZ", "#define\tTKSDEFAULTTIMEZONE\tUTC"},
        {"#define\tTKSDEFAULTTIMEZONEOFFSET\t0L", "#define\tTKSDEFAULTTIMEZONEOFFSET\t(-3600L)"}}},
      {"zone offset keeps its low 32 bits",
       [](ScriptState& s) { s.zone_offset = (std::int64_t{1} << 32) + 3600; },
       {{"#define\tTKSDEFAULTTIMEZONEOFFSET\t0L", "#define\tTKSDEFAULTTIMEZONEOFFSET\t3600L"}}},
      {"group 4 dots",
       [](ScriptState& s) {
         // The size is written as a number and the separator as a word. The separator is a kern
         // class constant, and KC_DOTS is one of the two values that separator_word tests for by
         // name.
         s.group_size = 4;
         s.group_separator = KC_DOTS;
       },
       {{"#define\tTKSDEFAULTGROUP\t3", "#define\tTKSDEFAULTGROUP\t4"},
        {"#define\tTKSDEFAULTGROUPSEPARATOR\tCOMMAS", "#define\tTKSDEFAULTGROUPSEPARATOR\tDOTS"}}},
      {"group spaces",
       [](ScriptState& s) { s.group_separator = KC_SPACES; },
       {{"#define\tTKSDEFAULTGROUPSEPARATOR\tCOMMAS", "#define\tTKSDEFAULTGROUPSEPARATOR\tSPACES"}}},
      {"shift up 3 left 2",
       [](ScriptState& s) {
         // Direction and amount are independent fields: the flag of -1 becomes UP or LEFT, while
         // the amount stays positive and is written without parentheses. The amounts 3 and 2
         // differ, so mixing up the two axes would show.
         s.vshift_flag = -1;
         s.vshift = 3;
         s.hshift_flag = -1;
         s.hshift = 2;
       },
       {{"#define\tTKSDEFAULTHSHIFTFLAG\t0", "#define\tTKSDEFAULTHSHIFTFLAG\tLEFT"},
        {"#define\tTKSDEFAULTVSHIFTFLAG\t0", "#define\tTKSDEFAULTVSHIFTFLAG\tUP"},
        {"#define\tTKSDEFAULTHSHIFT\t0", "#define\tTKSDEFAULTHSHIFT\t2"},
        {"#define\tTKSDEFAULTVSHIFT\t0", "#define\tTKSDEFAULTVSHIFT\t3"}}},
      {"shift down right",
       [](ScriptState& s) {
         // The positive side of both flags. The amounts are left alone, so their macros must stay
         // at 0 although a direction is set.
         s.vshift_flag = 1;
         s.hshift_flag = 1;
       },
       {{"#define\tTKSDEFAULTHSHIFTFLAG\t0", "#define\tTKSDEFAULTHSHIFTFLAG\tRIGHT"},
        {"#define\tTKSDEFAULTVSHIFTFLAG\t0", "#define\tTKSDEFAULTVSHIFTFLAG\tDOWN"}}},
      {"align digits left bottom, zones right top with offsets",
       [](ScriptState& s) {
         // Opposite signs are used for the two axes of each class, so reading halign where valign
         // is meant gives a wrong word. Digits get LEFT and BOTTOM, zones get RIGHT and TOP. Zones
         // are also the last class in the list, which checks that the loop in per_class reaches
         // its end.
         s.halign[KC_DIGITS] = -1;
         s.valign[KC_DIGITS] = 1;
         s.halign[KC_ZONES] = 1;
         s.valign[KC_ZONES] = -1;
         s.hashift[KC_ZONES] = 4;
         // Set on a different class from hashift, so that each shift array is seen to use its own
         // index; the negative value also needs its parentheses here.
         s.vashift[KC_TAIL] = -5;
       },
       {{"#define\tTKSDEFAULTHALIGNDIGITS\tCENTER", "#define\tTKSDEFAULTHALIGNDIGITS\tLEFT"},
        {"#define\tTKSDEFAULTVALIGNDIGITS\tMIDDLE", "#define\tTKSDEFAULTVALIGNDIGITS\tBOTTOM"},
        {"#define\tTKSDEFAULTHALIGNZONES\tCENTER", "#define\tTKSDEFAULTHALIGNZONES\tRIGHT"},
        {"#define\tTKSDEFAULTVALIGNZONES\tMIDDLE", "#define\tTKSDEFAULTVALIGNZONES\tTOP"},
        {"#define\tTKSDEFAULTHASHIFTZONES\t0", "#define\tTKSDEFAULTHASHIFTZONES\t4"},
        {"#define\tTKSDEFAULTVASHIFTTAIL\t0", "#define\tTKSDEFAULTVASHIFTTAIL\t(-5)"}}},
      {"frame, pads, flags and expiry",
       [](ScriptState& s) {
         // The frame is written as the number of the constant, here 4, not as a word. The four
         // pads get the different values 1 to 4, so two exchanged sides would be noticed.
         s.frame = FS_SHADOW;
         s.pad_top = 1;
         s.pad_bottom = 2;
         s.pad_left = 3;
         s.pad_right = 4;
         s.optimize = 1;
         s.seconds = 1;
         s.trans = 1;
         s.vertical = 1;
         // A large value still goes through number(), so it is written in full and without the
         // suffix L that the zone offset has.
         s.expires = 31536000;
         s.reverse_commas = 1;
         s.reverse_digits = 1;
       },
       {{"#define\tTKSDEFAULTFRAMETYPE\t0", "#define\tTKSDEFAULTFRAMETYPE\t4"},
        {"#define\tTKSDEFAULTTPAD\t0", "#define\tTKSDEFAULTTPAD\t1"},
        {"#define\tTKSDEFAULTBPAD\t0", "#define\tTKSDEFAULTBPAD\t2"},
        {"#define\tTKSDEFAULTLPAD\t0", "#define\tTKSDEFAULTLPAD\t3"},
        {"#define\tTKSDEFAULTRPAD\t0", "#define\tTKSDEFAULTRPAD\t4"},
        {"#define\tTKSDEFAULTOPTIMIZE\t0", "#define\tTKSDEFAULTOPTIMIZE\t1"},
        {"#define\tTKSDEFAULTSHOWSECONDS\t0", "#define\tTKSDEFAULTSHOWSECONDS\t1"},
        {"#define\tTKSDEFAULTTRANSPARENT\t0", "#define\tTKSDEFAULTTRANSPARENT\t1"},
        {"#define\tTKSDEFAULTVERTICAL\t0", "#define\tTKSDEFAULTVERTICAL\t1"},
        {"#define\tTKSDEFAULTEXPIRES\t0", "#define\tTKSDEFAULTEXPIRES\t31536000"},
        {"#define\tTKSDEFAULTREVCOM\t0", "#define\tTKSDEFAULTREVCOM\t1"},
        {"#define\tTKSDEFAULTREVDIG\t0", "#define\tTKSDEFAULTREVDIG\t1"}}},
      {"colours",
       [](ScriptState& s) {
         // Within each colour the three channels differ, so a swapped pair of channels fails. The
         // values include both ends of the range, 0 and 255, and replace defaults that are
         // themselves 255 for the background and 0 for the last triple.
         s.bkg_red = 0;
         s.bkg_green = 128;
         s.bkg_blue = 1;
         s.invis_red = 255;
         s.invis_green = 0;
         s.invis_blue = 254;
         s.colorize_red = 200;
         s.colorize_green = 100;
         s.colorize_blue = 50;
       },
       {{"#define\tBKGRED\t255", "#define\tBKGRED\t0"},
        {"#define\tBKGGREEN\t255", "#define\tBKGGREEN\t128"},
        {"#define\tBKGBLUE\t255", "#define\tBKGBLUE\t1"},
        {"#define\tINVISRED\t7", "#define\tINVISRED\t255"},
        {"#define\tINVISGREEN\t17", "#define\tINVISGREEN\t0"},
        {"#define\tINVISBLUE\t37", "#define\tINVISBLUE\t254"},
        {"#define\tTTRED\t0", "#define\tTTRED\t200"},
        {"#define\tTTGREEN\t0", "#define\tTTGREEN\t100"},
        {"#define\tTTBLUE\t0", "#define\tTTBLUE\t50"}}},
      {"unsigned field beyond 32 bits is written signed",
       [](ScriptState& s) { s.group_size = 0xFFFFFFFFu; },
       {{"#define\tTKSDEFAULTGROUP\t3", "#define\tTKSDEFAULTGROUP\t(-1)"}}},
      {"suppressed colon ends the text",
       [](ScriptState& s) { s.text_chars[TC_COLON] = '\0'; },
       {{"#define\tTKSDEFAULTDEFINECHAR\t\",:-TZ\"", "#define\tTKSDEFAULTDEFINECHAR\t\",\""}}},
      {"quote and backslash are written as they are",
       [](ScriptState& s) {
         s.text_chars[TC_COMMA] = '"';
         s.text_chars[TC_ZONE] = '\\';
       },
       {{"#define\tTKSDEFAULTDEFINECHAR\t\",:-TZ\"", "#define\tTKSDEFAULTDEFINECHAR\t\"\":-T\\\""}}},
  };
  for (const SettingCase& c : cases) {
    // Adds the case name to any failure inside this iteration, including one raised in
    // default_header_with.
    SCOPED_TRACE(c.name);
    // A new state for each case keeps the settings of earlier cases out of the comparison.
    ScriptState state;
    c.set(state);
    EXPECT_EQ(header_for(state), default_header_with(c.changes));
  }
}

}  // namespace
}  // namespace tks
