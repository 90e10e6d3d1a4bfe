/* c-floor: one run of jokes' job written plainly in C, the least a run can
 * cost on this machine. It logs the visit, draws the title and the excerpt
 * on the terminal with echo off, as jokes does, through the same glyph table
 * (the program's own, linked in). What it leaves out is what jokes adds for
 * safety: signal handlers, the standard descriptors' check, the foreground
 * check, the locale's character set, the break key. Its failures end it with
 * errno as status and no report. */

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

struct Glyph {
  char bytes[3];
  uint8_t size;
};
extern const struct Glyph CP866_GLYPHS[256];

enum { BLOCK = 8192, END_MARK = 26, END_WINDOW = 128, CR_LIMIT = 20 };

static const char* const DAYS[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                    "Thursday", "Friday", "Saturday"};
static const unsigned char TITLE[] = " -= \x80\xad\xa5\xaa\xa4\xae\xe2\xeb =-";

static int tty = 1;
static int width = 80;
static int column;
static char out[BLOCK];
static size_t used;

static void fail(void) {
  _exit(errno != 0 ? errno : 1);
}

static void flush(void) {
  size_t sent = 0;
  while (sent < used) {
    ssize_t n = write(tty, out + sent, used - sent);
    if (n < 0 && errno != EINTR) {
      break;
    }
    sent += n > 0 ? (size_t)n : 0;
  }
  used = 0;
}

static void put(const char* bytes, size_t length) {
  if (used + length > sizeof out) {
    flush();
  }
  memcpy(out + used, bytes, length);
  used += length;
}

/* CR, LF, and every other byte as its glyph, wrapped after the last column. */
static void draw(unsigned char byte) {
  if (byte == '\r') {
    put("\r", 1);
    column = 0;
  } else if (byte == '\n') {
    put("\033D", 2);
  } else {
    put(CP866_GLYPHS[byte].bytes, CP866_GLYPHS[byte].size);
    if (++column == width) {
      put("\r\033D", 3);
      column = 0;
    }
  }
}

/* The local time, and the hundredths of its second. */
static long read_clock(struct tm* now) {
  struct timespec instant;
  clock_gettime(CLOCK_REALTIME, &instant);
  localtime_r(&instant.tv_sec, now);
  return instant.tv_nsec / 10000000;
}

static void log_visit(void) {
  int fd = open("log", O_RDWR | O_APPEND | O_CLOEXEC);
  if (fd < 0) {
    fail();
  }
  flock(fd, LOCK_EX);
  struct stat info;
  if (fstat(fd, &info) == 0 && info.st_size > 0) {
    char tail[END_WINDOW];
    off_t window = info.st_size < END_WINDOW ? info.st_size : END_WINDOW;
    if (pread(fd, tail, (size_t)window, info.st_size - window) == window) {
      char* mark = memchr(tail, END_MARK, (size_t)window);
      if (mark != NULL && ftruncate(fd, info.st_size - window + (mark - tail)) != 0) {
        fail();
      }
    }
  }
  struct tm now;
  long hundredths = read_clock(&now);
  char line[64];
  int length = snprintf(line, sizeof line, "%s, %d.%d.%d - %02d:%02d:%02d.%02ld\r\n",
                        DAYS[now.tm_wday], now.tm_mday, now.tm_mon + 1, now.tm_year + 1900,
                        now.tm_hour, now.tm_min, now.tm_sec, hundredths);
  if (write(fd, line, (size_t)length) != length || close(fd) != 0) {
    fail();
  }
}

static unsigned char block[BLOCK];
static ssize_t block_used, block_next;

static unsigned char next_byte(int fd) {
  if (block_next == block_used) {
    block_used = read(fd, block, sizeof block);
    block_next = 0;
    if (block_used <= 0) {
      fail();
    }
  }
  return block[block_next++];
}

static void show_excerpt(int fd, uint32_t offset) {
  block_used = pread(fd, block, sizeof block, offset);
  if (block_used <= 0) {
    fail();
  }
  unsigned char byte = next_byte(fd);
  for (;;) {
    while (byte < '0' || byte > '9') {
      byte = next_byte(fd);
    }
    unsigned char number[256];
    size_t digits = 0;
    while (byte >= '0' && byte <= '9') {
      number[digits++ & 0xFF] = byte;
      byte = next_byte(fd);
    }
    if (byte == '.') {
      for (size_t i = 0; i < digits; ++i) {
        draw(number[i]);
      }
      draw('.');
      break;
    }
  }
  for (int lines = 0; lines < CR_LIMIT;) {
    byte = next_byte(fd);
    lines += byte == '\r';
    draw(byte == '\t' ? ' ' : byte);
  }
  draw('\r');
  draw('\n');
  put("...", 3);
}

int main(void) {
  struct termios saved;
  int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal >= 0) {
    tty = terminal;
    struct winsize size;
    if (ioctl(tty, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
      width = size.ws_col;
    }
    tcgetattr(tty, &saved);
    struct termios quiet = saved;
    quiet.c_lflag &= ~(tcflag_t)ECHO;
    tcsetattr(tty, TCSANOW, &quiet);
  }

  log_visit();

  put("\033[25m", 5);
  for (size_t i = 0; i + 1 < sizeof TITLE; ++i) {
    draw(TITLE[i]);
  }
  draw('\r');
  draw('\n');
  draw('\r');
  draw('\n');
  flush();

  struct tm now;
  long hundredths = read_clock(&now);
  uint32_t seed = ((uint32_t)(now.tm_sec * 256 + hundredths) << 16) |
                  (uint32_t)(now.tm_hour * 256 + now.tm_min);
  seed = seed * 134775813u + 1u;
  uint32_t offset = (uint32_t)(((uint64_t)seed * 65000u) >> 32) * 39u;
  int jokes = open("anech.txt", O_RDWR | O_CLOEXEC);
  if (jokes < 0) {
    fail();
  }
  show_excerpt(jokes, offset);
  close(jokes);
  flush();

  if (terminal >= 0) {
    tcsetattr(tty, TCSANOW, &saved);
  }
  return 0;
}
