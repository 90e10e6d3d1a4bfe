#include "title.h"

Stop show_title(ConsoleWriter& screen) {
  screen.draw(TITLE, sizeof TITLE);
  screen.draw_line_end();
  if (Stop stop = end_screen_statement(screen)) {
    return stop;
  }
  screen.draw_line_end();
  return end_screen_statement(screen);
}
