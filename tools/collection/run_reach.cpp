/*
 * Passes three stages, jump, number and rows, and keeps its progress in members, so a chunk may
 * end inside any.
 */
#include "collection/run_reach.h"

#include "collection/collection_runs.h"
#include "collection/pipeline.h"
#include "excerpt/excerpt_rows.h"

std::size_t RunReach::take(std::string_view chunk) {
  std::size_t at = 0;
  if (!found_) {
    at = seen_ < LAST_JUMP ? std::min(LAST_JUMP - seen_, chunk.size()) : 0;
    if (at < chunk.size()) {
      at += search_joke_number(byte_span(chunk.substr(at)), search_, found_);
    }
  }
  // No else: the number's own chunk may hold rows too.
  if (found_) {
    at += excerpt_bytes(byte_span(chunk.substr(at)), lines_);
  }
  seen_ += at;
  return at;
}

bool RunReach::done() const {
  return lines_ == EXCERPT_CR_LIMIT;
}
