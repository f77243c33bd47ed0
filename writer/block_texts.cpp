/*
 * Builds the explanatory comments that go above the statements of a written script. Each block has
 * heading lines and then paragraphs, both already broken into lines by hand; the comment signs and
 * the frame are not part of the text and are added when it is written. Statement writers hand the
 * block function itself to the session's explain. Where the wording depends on the script, the
 * caller passes the setting in, so nothing here reads the run's state and the blocks can be built
 * in any order.
 */
#include "writer/block_texts.h"

#include <array>
#include <string>
#include <string_view>

#include "script/tables.h"

namespace tks {

namespace {

// Leaves the paragraphs empty; the alignment blocks start from this and append theirs.
CommentBlock heading_only(std::string line) { return CommentBlock{{std::move(line)}, {}}; }

// The endings of "This value determines the number of pixels to insert ...",
// by kern class; spaces need a second line. Plain text, so that a visit that
// writes no comments builds none of it.
constexpr std::array<std::array<std::string_view, 2>, kKernClassCount> kKernClassEndings = {{
    {"after the head image."},
    {"before the tail image."},
    {"between digits."},
    {"around commas."},
    {"around spaces. This", "value is typically 0."},
    {"around dots."},
    {"around dashes."},
    {"around colons."},
    {"around plusses."},
    {"around minuses."},
    {"around times (`T')."},
    {"around zones (`Z')."},
}};

// Text counters show the comma; the other characters appear in text timers.
std::string text_user(int text_char) { return text_char == TC_COMMA ? "count" : "tim"; }

// The caller's line opens the heading and the second line is common to both shifts. The paragraph
// is added only when there is no background for the shift to act on.
CommentBlock shift_block(const char* first_heading_line, bool background_defined) {
  CommentBlock block{{first_heading_line, "background graphic."}, {}};
  if (!background_defined) {
    block.paragraphs.push_back(
        {"Since no background graphic is defined, you should comment this shift out."});
  }
  return block;
}

}  // namespace

CommentBlock graphics_block() { return heading_only("Determine where to find the graphics."); }

CommentBlock portable_block() {
  return {{"Compile portable code."},
          {{"This option will guarantee you keep all your other options when porting this",
            "source file to an environment where tks may have been compiled with.",
            "different defaults from your current environment."},
           {"If you are not planning to move to a different environment, you should turn",
            "this option off (\"portable none\") to speed up processing."}}};
}

// The flag says whether protection is on, not whether the statement is present. Both states have a
// text, since the statement can be written for the default as well.
CommentBlock secure_block(bool secure_on) {
  if (secure_on) {
    return {{"Turn security protection ON."},
            {{"This is the default. It is only listed here, so you know it is on."}}};
  }
  return {{"Turn security protection OFF."},
          {{"This option allows you, and ANYONE ELSE, to change the count from the", "command line."},
           {"Do not use this option, except in controlled and safe environment."}}};
}

CommentBlock bkg_block() { return heading_only("Define the color of the background (the frame layer)."); }

// The whole text is heading, so no empty comment line splits it, as one would before a paragraph.
CommentBlock invis_block() {
  return {{"Define the \"invisible\" color. This color is used for transparent pixels.",
           "It is always used in the counter layer, optionally in the image layer."},
          {}};
}

CommentBlock kern_block() {
  return {
      {"Define the kerning value."},
      {{"This value determines the number of pixels to insert between adjacent",
        "digits, or between a digit and a comma, head and a digit, a digit and tail."},
       {"Kerning value may also be negative. This helps with non-rectangular images.",
        "But be careful here. If you overdo your negative kerning, you may be",
        "rejected by Inspector Kern who makes sure you do not end up with negative", "width or height!"}}};
}

// The class indexes both the endings and the class names without a check, so it must be from 0 to
// kKernClassCount - 1, and both tables must keep the same class order.
CommentBlock kern_class_block(int kern_class) {
  std::vector<std::string> sentence;
  // Rows with one ending leave the second view empty, and skipping it avoids an empty comment
  // line. Only spaces give two lines.
  for (const std::string_view line : kKernClassEndings[static_cast<std::size_t>(kern_class)]) {
    if (!line.empty()) sentence.emplace_back(line);
  }
  // Needs at least one line in the sentence, which holds because each row has a first ending.
  // Digits give "This value determines the number of pixels to insert between digits."
  sentence.front().insert(0, "This value determines the number of pixels to insert ");
  return {{"Define the " + std::string(kKernClassNames[kern_class]) + " kerning value."}, {sentence}};
}

// The word is put together from "Turn o" and "n" or "ff", so true reads "Turn on optimization."
// and false "Turn off optimization."
CommentBlock optimize_block(bool optimize_on) {
  return {{std::string("Turn o") + (optimize_on ? "n" : "ff") + " optimization."},
          {{"Optimization gives priority to colors of the counter over the colors of the",
            "background. However, it slows down processing somewhat. It should not be on",
            "if the total number of colors is less than 256."}}};
}

// The switch is worded as in optimize_block; the paragraphs are the same for both states.
CommentBlock colorize_block(bool colorize_on) {
  return {{std::string("Turn o") + (colorize_on ? "n" : "ff") + " colorization."},
          {{"Colorization changes the first occurence of black in the array image to",
            "the color specified below. If black is not found, it will use the nearest",
            "match. However, it will not work if black is the transparent color."},
           {"This option is useful when you want to reuse the same images in different",
            "counters, but use different colors in each."}}};
}

CommentBlock trans_block() {
  return {{"Declare transparency of the frame background."}, {{"Ignored if frame type declared."}}};
}

CommentBlock frame_block() { return heading_only("Define the type of frame to use."); }

CommentBlock pad_block() { return heading_only("Define the padding around the sides of the counter layer."); }

CommentBlock group_size_block() {
  return heading_only("Define the size of group of digits separated by a comma, space, or dot.");
}

CommentBlock group_separator_block() {
  return {{"Define the group separator."},
          {{"Uncomment the group separator you want to use. Comment out the rest."}}};
}

CommentBlock expires_block() {
  return {{"Define the number of seconds from \"now\" the counter should expire from",
           "browser cache. A negative value will make it always expired. However, some",
           "browsers may ignore this value."},
          {}};
}

CommentBlock orientation_block() { return heading_only("Declare counter orientation."); }

// Horizontal alignment matters only when the characters are stacked, so the note that it is
// ignored goes to counters that are not vertical.
CommentBlock horizontal_alignment_block(bool counter_vertical) {
  CommentBlock block = heading_only("Define horizontal alignment.");
  if (!counter_vertical) {
    block.paragraphs.push_back({"Ignored by TKS interpreter because this counter is not vertical. You should",
                                "comment it out unless you plan to change the counter into a vertical one at",
                                "some later time."});
  }
  return block;
}

// The test is the opposite of the horizontal one: for a given orientation exactly one of the two
// blocks carries the "ignored" note.
CommentBlock vertical_alignment_block(bool counter_vertical) {
  CommentBlock block = heading_only("Define vertical alignment.");
  if (counter_vertical) {
    block.paragraphs.push_back({"Ignored by TKS interpreter because this counter is vertical. You should",
                                "comment it out unless you plan to change the counter to a horizontal one at",
                                "some later time."});
  }
  return block;
}

CommentBlock vertical_shift_block(bool background_defined) {
  return shift_block("Define the number of pixels to shift the counter vertically relative to the.",
                     background_defined);
}

CommentBlock horizontal_shift_block(bool background_defined) {
  return shift_block("Define the number of pixels to shift the counter horizontally relative to.",
                     background_defined);
}

// Two choices make one sentence: reversing a horizontal counter gives "Make the counter or timer
// print in reverse (right to left).", and not reversing a vertical one gives "Do not make the
// counter or timer print in reverse (bottom to top)."
CommentBlock reverse_block(bool reversing, bool counter_vertical) {
  return heading_only(std::string(reversing ? "M" : "Do not m") +
                      "ake the counter or timer print in reverse (" +
                      (counter_vertical ? "bottom to top" : "right to left") + ").");
}

// The range is only told to the reader of the script; nothing is checked here.
CommentBlock mindigits_block() {
  return {{"Define minimum number of digits to draw."},
          {{"If the counter value is too small for the minimum number of digits, it will",
            "be left-padded with zeros."},
           {"The acceptable range is 1 - 127."}}};
}

CommentBlock inhibitors_block() { return heading_only("Declare inhibitors."); }

CommentBlock relays_block() { return heading_only("Declare relays."); }

CommentBlock fork_block() { return heading_only("Fork a background script or program."); }

// The statement test compares this text and the redirect's letter by letter, so a change of
// wording has to be made there too.
CommentBlock silent_block() { return heading_only("Do not produce any output."); }

// The two paragraphs are separate lists so that an empty comment line comes between them; the
// heading's two lines stay together.
CommentBlock redirect_block() {
  return {{"Redirect browser to a different URL. Must contain the full URL, starting",
           "with \"http://\" or \"ftp://\" and such. Typically combined with \"silent.\""},
          {{"May be followed by an exclamation point to turn off inhibition when using",
            "the `-r' command line override."},
           {"Without the exclamation point, TKS interprets the \"redirect\" keyword as",
            "\"redirect as well as inhibit\"."}}};
}

// Takes the character's description, while text_char_block takes its keyword. The index into
// kTextChars is not checked. text_user gives only the stem, and "ers." completes it: the comma
// reads "in text counters.", the others "in text timers."
CommentBlock text_char_none_block(int text_char) {
  return heading_only("Do not use " + std::string(kTextChars[text_char].description) + " in text " +
                      text_user(text_char) + "ers.");
}

CommentBlock text_char_block(int text_char) {
  return heading_only("Declare the " + std::string(kTextChars[text_char].keyword) + " character for text " +
                      text_user(text_char) + "ers.");
}

// The capital moves with the choice: "S" or "Do not s", then "how seconds in timers."
CommentBlock seconds_block(bool seconds_on) {
  return heading_only(std::string(seconds_on ? "S" : "Do not s") + "how seconds in timers.");
}

CommentBlock time_zone_block() { return heading_only("Specify time zone."); }

CommentBlock reset_block() { return heading_only("Determine how often to reset."); }

// By the rule in the text, a fudge of 10 adds 1 to 19 a hit. The middle of that range is 10, which
// is why dividing the count by the fudge comes near the number of hits.
CommentBlock fudge_block() {
  return {{"Define the fudge factor. The counter will be increased by a random value",
           "between 1 and fudge * 2 - 1. The actual number of hits will be very close to",
           "to count / fudge, so you can still get a good overall idea of the real count."},
          {}};
}

// By the text, sigma 15 and mean 100 give values from 85 to 115; the script names sigma first.
CommentBlock sigma_block() {
  return {{"Define the sigma. The counter will be a random value between mean +/- sigma.",
           "The first integer is sigma, the second mean. Useful for emulation of certain",
           "kind of statistical data."},
          {}};
}

// For a lower and a higher bound; increment_block below is the wording for a single fixed step.
CommentBlock increment_range_block() {
  return {{"Set increment range. Unless inhibited, the counter will be increased by",
           "at least the lower value and at most the higher."},
          {}};
}

CommentBlock increment_block() {
  return heading_only("Set increment. Unless inhibited, the counter will be increased by its value.");
}

CommentBlock count_block() { return heading_only("Declare the current value of the counter."); }

}  // namespace tks
