#pragma once
// The statement writers. Each writes one statement of the script (or one
// group of lines that belong together) when its setting calls for it, and
// with -e the comment block right before it. write_script calls them in the
// order a written script has; the numbers are that order. They live in one
// file per family of statements, writer/<family>_statements.cpp, named as the
// parser's script/parser_<family>.cpp: graphics, layout, text, counting,
// actions, rules.

#include "writer/write_session.h"

namespace tks {

/// Whether the script defines the Graphic: by path and format, or in the array picture.
bool graphic_defined(const GraphicDef& def);

void write_head(WriteSession& w);                  ///< "#!" line and cookie, or the sample header
void write_graphics(WriteSession& w);              ///< 1: Graphic definitions, with their annotations
void write_portable(WriteSession& w);              ///< 2
void write_secure(WriteSession& w);                ///< 3
void write_bkg(WriteSession& w);                   ///< 4
void write_invis(WriteSession& w);                 ///< 5
void write_kern(WriteSession& w);                  ///< 6
void write_optimize(WriteSession& w);              ///< 7
void write_colorize(WriteSession& w);              ///< 8
void write_trans(WriteSession& w);                 ///< 9
void write_frame(WriteSession& w);                 ///< 10
void write_pad(WriteSession& w);                   ///< 11
void write_group_size(WriteSession& w);            ///< 12
void write_group_separator(WriteSession& w);       ///< 13
void write_expires(WriteSession& w);               ///< 14
void write_orientation(WriteSession& w);           ///< 15
void write_horizontal_alignment(WriteSession& w);  ///< 16
void write_vertical_alignment(WriteSession& w);    ///< 17
void write_vertical_shift(WriteSession& w);        ///< 18
void write_horizontal_shift(WriteSession& w);      ///< 19
void write_reverse(WriteSession& w);               ///< 20
void write_mindigits(WriteSession& w);             ///< 21
void write_inhibit_rules(WriteSession& w);         ///< 22
void write_relay_rules(WriteSession& w);           ///< 23
void write_fork(WriteSession& w);                  ///< 24
void write_silent(WriteSession& w);                ///< 25
void write_redirect(WriteSession& w);              ///< 26
void write_text_chars(WriteSession& w);            ///< 27
void write_seconds(WriteSession& w);               ///< 28
void write_time_zone(WriteSession& w);             ///< 29
void write_reset(WriteSession& w);                 ///< 30
void write_increment(WriteSession& w);             ///< 31
void write_stamp(WriteSession& w);                 ///< 32
void write_count(WriteSession& w);                 ///< 33: the count the next visit starts from

}  // namespace tks
