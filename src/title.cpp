/*
 * Draws the title and a blank line, checking the break key after each.
 */
#include "title.h"

Stop show_title(ConsoleWriter& writer) {
  writer.draw(TITLE, sizeof TITLE);
  writer.draw_line_end();
  if (Stop stop = check_break_key(writer)) {
    return stop;
  }
  writer.draw_line_end();
  return check_break_key(writer);
}
