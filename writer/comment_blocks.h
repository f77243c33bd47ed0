#pragma once
// The explanatory comment blocks that -e puts before each statement, and the
// texts of every block the writer knows.

#include <string>
#include <vector>

namespace tks {

/// One explanation: heading lines and further paragraphs, all without the
/// "## " that starts every comment line.
struct CommentBlock {
  std::vector<std::string> heading;                  ///< the heading lines
  std::vector<std::vector<std::string>> paragraphs;  ///< further paragraphs, in order
};

/// A frame line: 79 "#" characters, without the newline.
inline constexpr const char* kFrameLine =
    "###############################################################################";

/// Appends `block` framed as a comment: an empty line (left out for the first
/// block of the output), a frame line, "##", the heading, "##", each paragraph
/// followed by "##", a frame line and an empty line.
void append_comment_block(std::string& out, const CommentBlock& block, bool first_of_output = false);

}  // namespace tks
