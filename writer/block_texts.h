#pragma once
// The wording of every comment block. Each function gives the block that
// stands before one statement; the arguments pick the variant of the text.

#include "writer/comment_blocks.h"

namespace tks {

CommentBlock graphics_block();
CommentBlock portable_block();
CommentBlock secure_block(bool secure_on);
CommentBlock bkg_block();
CommentBlock invis_block();
CommentBlock kern_block();
/// The block before the per-class line of kern class `kern_class`.
CommentBlock kern_class_block(int kern_class);
CommentBlock optimize_block(bool optimize_on);
CommentBlock colorize_block(bool colorize_on);
CommentBlock trans_block();
CommentBlock frame_block();
CommentBlock pad_block();
CommentBlock group_size_block();
CommentBlock group_separator_block();
CommentBlock expires_block();
CommentBlock orientation_block();
/// The alignment along an axis the interpreter ignores gets a warning body.
CommentBlock horizontal_alignment_block(bool counter_vertical);
CommentBlock vertical_alignment_block(bool counter_vertical);
/// Without a background picture the shift is pointless, and the body says so.
CommentBlock vertical_shift_block(bool background_defined);
CommentBlock horizontal_shift_block(bool background_defined);
CommentBlock reverse_block(bool reversing, bool counter_vertical);
CommentBlock mindigits_block();
CommentBlock inhibitors_block();
CommentBlock relays_block();
CommentBlock fork_block();
CommentBlock silent_block();
CommentBlock redirect_block();
/// Blocks of the text characters, by TextCharId.
CommentBlock text_char_none_block(int text_char);
CommentBlock text_char_block(int text_char);
CommentBlock seconds_block(bool seconds_on);
CommentBlock time_zone_block();
CommentBlock reset_block();
CommentBlock fudge_block();
CommentBlock sigma_block();
CommentBlock increment_range_block();
CommentBlock increment_block();
CommentBlock count_block();

}  // namespace tks
