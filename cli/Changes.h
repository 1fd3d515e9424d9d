// tressling-cli append --changes: the overlay for a script an editor holds.
// The editor's macro writes the script to standard input and reads back,
// on standard output, what appending changes in it, line by line, and the
// words for its user, in the language the window would speak. It builds no
// overlay events and reads none itself: applying the changes to its lines
// gives exactly what append writes into the script as a file.
//
// The reply is lines, each ending in "\n", each a word, a space and the
// rest; in words a line break is "\n" and a backslash "\\":
//   tressling-changes 1        always first: what follows is a reply, of this version
//   language pl                the language of the words
//   position OPTION ENTRY      each position: its --position value and its entry
//   corner OPTION WORDS        each place an overlay may stand: its --corner value and its entry
//   shapes OPTION WORDS        each way of drawing: exact (--exact) or traced (--trace), and its words
//   limit height N             the highest --overlay-height
//   value position OPTION      the overlay as it will be drawn, the script's
//   value from H:MM:SS.CC      own values where it keeps them
//   value to H:MM:SS.CC
//   value height N|auto        the height asked for; auto: a tenth of the script's
//   value fade IN,OUT          the fade, in milliseconds (0,0: none)
//   value corner OPTION        the corner, as --corner takes it (none: beside the line)
//   value shapes OPTION        exact or traced
//   replaces N                 events of ours the script has, replaced
//   keeps WORDS                what of its own overlay the script keeps or changes
//   warning WORDS              what is worth a word before changing it
//   cost WORDS                 what the overlay costs a player
//   drop N                     take out line N of the script (from 1), ascending
//   add N LINE                 put LINE in after line N of the script (0: first)
//   problem WORDS              instead of the changes: why there are none
//   end                        always last, so that a reply cut short is seen
// Exit status 0 with the changes, 1 with a problem; 2 for wrong usage, said
// on standard error as any other command says it.
#pragma once

#include <iosfwd>

#include "cli/CommandLine.h"

int AppendChanges(const TAppendArgs& args, std::ostream& out);
