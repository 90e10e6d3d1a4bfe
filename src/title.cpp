/*
 * Draws the title in two statements, a break check ending each.
 */
#include "title.h"

Stop show_title(ConsoleWriter& screen) {
  screen.draw(TITLE, sizeof TITLE);
  screen.draw_line_end();
  if (Stop stop = check_screen(screen)) {
    return stop;
  }
  screen.draw_line_end();
  return check_screen(screen);
}
