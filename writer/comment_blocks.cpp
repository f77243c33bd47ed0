/*
 * Turns a CommentBlock into framed comment text, appended to the caller's string.
 */
#include "writer/comment_blocks.h"

namespace tks {

namespace {

void append_comment_lines(std::string& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    out += "## ";
    out += line;
    out += '\n';
  }
  // Written even for an empty list, so the heading and each paragraph end with their own
  // separator.
  out += "##\n";
}

}  // namespace

void append_comment_block(std::string& out, const CommentBlock& block, bool first_of_output) {
  if (!first_of_output) out += '\n';
  out += kFrameLine;
  out += "\n##\n";
  append_comment_lines(out, block.heading);
  for (const std::vector<std::string>& paragraph : block.paragraphs) append_comment_lines(out, paragraph);
  out += kFrameLine;
  out += "\n\n";
}

}  // namespace tks
