/*
 * Turns the command line into an Options value, or into an exit status that ends the program.
 * parse_options walks the words with getopt_long, stores each value as soon as it passes its own
 * check, and leaves the clashes between options until all of them have been read. Numbers go
 * through one strict parser, and wrong usage goes through one helper that prints the message and
 * yields the status to return. getopt's global variables carry the state between the loop, the
 * error naming and the collecting of file names.
 */
#include "collect_options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "collection/runs/jumps.h"
#include "collection/wrap.h"
#include "host/input_charset.h"
#include "host/translation.h"
#include "statuses_and_limits.h"
#include "tool_messages.h"

namespace {

// The number of the first row wants room: a width leaves at least 8 columns
// beside the widest number a collection can have.
constexpr unsigned long long MIN_WRAP_WIDTH = 20;
constexpr unsigned long long MAX_WRAP_WIDTH = 65535;
// jokes never reads past its last jump and 20 rows: a larger collection only
// takes memory, so --size stays within what any machine can hold.
constexpr unsigned long long MAX_SIZE = 64ULL << 20U;
constexpr int FROM_OPTION = 256;  // long only: no letter is taken for it
// Must differ from FROM_OPTION and stay above 255, as both share one switch with the letters.
constexpr int SELECT_OPTION = 257;

// The values after the text are matched to its conversions by position and type, %zu for the
// std::size_t ones and %llu for the constants above, so a changed text needs the same conversions
// in the same order. A literal percent sign is written "%%". Sizes shown in MiB are shifted down
// by 20 bits: 64 << 20 bytes prints as 64.
void print_help() {
  print_translated(
      "Usage: %s [OPTION]... FILE...\n"
      "  or:  %s --check COLLECTION\n"
      "Make a joke collection for jokes(6): the jokes of each FILE, numbered \"1. \",\n"
      "\"2. \", ..., in code page 866 with CR LF line ends, rows at most %zu columns\n"
      "wide. A line too wide goes on in the next where that continues its sentence\n"
      "(at its hanging indent too); speakers' lines, lines indented otherwise and\n"
      "lines that fit keep their breaks. Letters are composed with their accents\n"
      "and invisible marks left out; characters the code page lacks get a\n"
      "look-alike where one exists (\"(C)\" for the copyright sign), else '?', one\n"
      "for a whole emoji. A joke given twice is written once.\n"
      "\n"
      "Each FILE is read on its own, its jokes after those of the FILE before. A FILE\n"
      "with lines holding only \"%%\" is read as a fortune file; a collection such as\n"
      "this program writes as its jokes, numbered anew (in code page 866 unless it\n"
      "is UTF-8 or --from is given); any other FILE as text with one joke per\n"
      "paragraph. FILE \"-\" is standard input.\n"
      "\n"
      "  -o, --output=FILE  write the collection to FILE (default: %s), or with\n"
      "                     \"-\" to standard output\n"
      "  -w, --wrap=WIDTH   wrap rows at WIDTH columns, %llu to %llu (default: %zu);\n"
      "                     0 keeps the lines as they are\n"
      "  -r, --repeat       repeat the jokes, numbers rising, until the collection\n"
      "                     holds %zu bytes and every jump finds a joke, placed\n"
      "                     so that every joke can come first when one copy of\n"
      "                     them fits %zu bytes and 65000 places (see --select)\n"
      "  -s, --size=BYTES   repeat the jokes while the collection stays within BYTES\n"
      "                     bytes, at most %llu MiB\n"
      "      --select=NUMBER\n"
      "                     keep only as many jokes as can all come first, placed\n"
      "                     as --repeat places them: a part of one random order of\n"
      "                     all the jokes, the next part for the next NUMBER, so a\n"
      "                     daily run with the day's number shows every joke in turn\n"
      "      --from=CHARSET read the FILEs in CHARSET (CP1251, KOI8-R, CP866, ...),\n"
      "                     not UTF-8; a FILE with a byte-order mark is read as the\n"
      "                     UTF-8 or UTF-16 it marks, one that is valid UTF-8 with\n"
      "                     more than ASCII as UTF-8 (with a note)\n"
      "  -c, --check        print what runs of jokes would do with COLLECTION (its\n"
      "                     first %zu MiB): the runs that end with code 100, start\n"
      "                     inside a joke or at a cut number, the jokes that never\n"
      "                     come first, rows too wide, control bytes\n"
      "  -f, --force        replace the output file if it exists: only a regular\n"
      "                     file that is none of the inputs\n"
      "  -q, --quiet        print no summary, no note and no warning\n"
      "  -h, --help         show this help and exit\n"
      "  -V, --version      show the version and exit\n"
      "\n"
      "A FILE that is not valid UTF-8 is refused without --from, naming the set it\n"
      "looks like; UTF-16 without a byte-order mark is read with --from UTF-16LE\n"
      "or UTF-16BE. Inputs of more than %zu MiB in all are refused.\n"
      "Exit status: 0 done, 1 failed (nothing is written), 2 wrong usage; with\n"
      "--check, 0 sound, 1 when runs would end with code 100 or a byte is unsafe,\n"
      "3 when all is sound but some joke can never come first.\n",
      PROGRAM, PROGRAM, DEFAULT_WRAP_WIDTH, DEFAULT_OUTPUT, MIN_WRAP_WIDTH, MAX_WRAP_WIDTH,
      DEFAULT_WRAP_WIDTH, SAFE_SIZE, JUMP_RANGE, MAX_SIZE >> 20U, INPUT_LIMIT >> 20U,
      INPUT_LIMIT >> 20U);
}

// Returns the status rather than exiting, so that a caller can report and leave in one return
// statement. The message comes ready formatted and translated.
int usage_error(const std::string& message) {
  complain(message);
  std::fprintf(stderr, translated("Try '%s --help' for more information.\n"), PROGRAM);
  return EXIT_USAGE;
}

// A decimal number from low to high, nothing else.
bool parse_number(const char* text, unsigned long long low, unsigned long long high,
                  std::size_t& number) {
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so an older error would otherwise refuse
  // a good number.
  errno = 0;
  const unsigned long long value = std::strtoull(text, &end, 10);
  // strtoull itself skips leading blanks and takes a sign, "-1" wrapping round to the largest
  // value, so the first character must be a digit; this refuses the empty string too. The check on
  // *end refuses trailing text such as "80x". On failure number keeps its old value.
  if (text[0] < '0' || text[0] > '9' || errno != 0 || *end != '\0' || value < low || value > high) {
    return false;
  }
  number = static_cast<std::size_t>(value);
  return true;
}

// The option getopt stopped at, as the user wrote it: "--bogus" (without any
// "=value"), or "-x" also from within "-qx".
std::string option_named(char** argv) {
  const std::string word = argv[optind - 1];
  if (word.starts_with("--")) {
    // Without a "=", find gives npos and substr keeps the whole word; "--bogus=3" becomes
    // "--bogus".
    return word.substr(0, word.find('='));
  }
  return std::string("-") + static_cast<char>(optopt);
}

}  // namespace

// Starts from the defaults already in options and appends to its inputs. After a usage error
// options may be partly filled in, so only a return of -1 makes it fit for use. getopt keeps its
// place in globals, so a second call would not start afresh.
int parse_options(int argc, char** argv, Options& options) {
  // The last field is what getopt_long returns, so a long name and its letter reach the same case.
  // The row of zeros ends the table and must stay last.
  static const option LONG_OPTIONS[] = {{"output", required_argument, nullptr, 'o'},
                                        {"wrap", required_argument, nullptr, 'w'},
                                        {"repeat", no_argument, nullptr, 'r'},
                                        {"size", required_argument, nullptr, 's'},
                                        {"from", required_argument, nullptr, FROM_OPTION},
                                        {"select", required_argument, nullptr, SELECT_OPTION},
                                        {"check", no_argument, nullptr, 'c'},
                                        {"force", no_argument, nullptr, 'f'},
                                        {"quiet", no_argument, nullptr, 'q'},
                                        {"help", no_argument, nullptr, 'h'},
                                        {"version", no_argument, nullptr, 'V'},
                                        {nullptr, 0, nullptr, 0}};
  // Silences getopt's own messages; the cases ':' and default below report in their place.
  opterr = 0;
  // The first option given that only the making of a collection takes.
  const char* making = nullptr;
  // Only notes the name, as --check may still follow. With "-o x -w 40 -c jokes.txt" the first
  // name stays, and the message after the loop names --output.
  const auto for_making = [&making](const char* name) {
    making = making != nullptr ? making : name;
  };
  for (int option = 0;
       (option = getopt_long(argc, argv, ":o:w:rs:fqchV", LONG_OPTIONS, nullptr)) != -1;) {
    switch (option) {
      case 'o':
        for_making("--output");
        options.output = optarg;
        break;
      case 'w':
        for_making("--wrap");
        // The parser takes one unbroken range, so the gap between 0 and the least width is checked
        // afterwards: 12 parses, but is refused as neither 0 nor at least 20.
        if (!parse_number(optarg, 0, MAX_WRAP_WIDTH, options.wrap_width) ||
            (options.wrap_width != 0 && options.wrap_width < MIN_WRAP_WIDTH)) {
          return usage_error(
              formatted(translated("--wrap takes 0 (lines as they are)\nor a width of %llu to %llu "
                                   "columns, not '%s'"),
                        MIN_WRAP_WIDTH, MAX_WRAP_WIDTH, optarg));
        }
        break;
      case 'r':
        for_making("--repeat");
        // --repeat and --size set the same two fields, so the later one on the command line wins.
        options.repeat_to_size = SAFE_SIZE;
        options.size_is_limit = false;
        break;
      case 's':
        for_making("--size");
        // The least is 1 because a repeat_to_size of 0 already means each joke once.
        if (!parse_number(optarg, 1, MAX_SIZE, options.repeat_to_size)) {
          return usage_error(
              formatted(translated("--size takes a number of bytes, at most %llu MiB, not '%s'"),
                        MAX_SIZE >> 20U, optarg));
        }
        options.size_is_limit = true;
        break;
      case SELECT_OPTION: {
        for_making("--select");
        // Parsed into a local first, since options.select is an optional: 0 is a valid number
        // there, distinct from the option not being given.
        std::size_t number = 0;
        if (!parse_number(optarg, 0, SIZE_MAX, number)) {
          return usage_error(formatted(
              translated("--select takes a whole number (the day's, say), not '%s'"), optarg));
        }
        options.select = number;
        break;
      }
      case FROM_OPTION:
        for_making("--from");
        // An empty options.from stands for UTF-8, so an empty value would pass for no --from at
        // all.
        if (optarg[0] == '\0') {
          return usage_error(translated("--from needs the name of a character set"));
        }
        if (!charset_known(optarg)) {
          return usage_error(
              formatted(translated("--from: no character set '%s' is known here"), optarg));
        }
        options.from = optarg;
        break;
      case 'f':
        for_making("--force");
        options.force = true;
        break;
      case 'q':
        // Not noted with for_making, so --quiet goes together with --check.
        options.quiet = true;
        break;
      case 'c':
        options.check = true;
        break;
      case 'h':
        // Ends at once: later words are not looked at and no input file is asked for, but a wrong
        // option standing earlier has already been reported.
        print_help();
        return EXIT_OK;
      case 'V':
        std::printf("%s %s\n", PROGRAM, JOKES_VERSION);
        return EXIT_OK;
      case ':':
        return usage_error(
            formatted(translated("option %s needs a value"), option_named(argv).c_str()));
      default:
        return usage_error(formatted(translated("unknown option %s"), option_named(argv).c_str()));
    }
  }
  // What remains from optind on are the file names, a lone "-" among them, as getopt does not take
  // it for an option.
  for (int i = optind; i < argc; ++i) {
    options.inputs.emplace_back(argv[i]);
  }
  // Comes before the check on --check, which thus only has to tell one input from several.
  if (options.inputs.empty()) {
    return usage_error(translated("no input file given"));
  }
  if (options.check && options.inputs.size() != 1) {
    return usage_error(translated("--check takes one collection"));
  }
  if (options.check && making != nullptr) {
    return usage_error(formatted(
        translated("%s has no use with --check,\nwhich reads the collection as it is"), making));
  }
  // The default is not empty, so this is reached only by an empty value given to --output.
  if (options.output.empty()) {
    return usage_error(translated("the output file name is empty"));
  }
  // Tests size_is_limit and not repeat_to_size, which --repeat sets as well: --select with
  // --repeat alone passes.
  if (options.select && options.size_is_limit) {
    return usage_error(translated("--select fills the jump range itself: give it no --size"));
  }
  return -1;
}
