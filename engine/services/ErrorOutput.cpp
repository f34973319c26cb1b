/*
 * Puts the prefix on text bound for stderr by two routes. SDL's log messages go through
 * PrintMessage straight to stderr, while std::cerr writes into PrefixedLines, which collects
 * characters until a newline and hands the whole line to the original buffer. It sets no put area,
 * so characters arrive through overflow or xsputn, and both take the lock.
 */
#include "engine/services/ErrorOutput.h"

#include <SDL.h>

#include <cstdio>
#include <iostream>

namespace Quillfen::Engine {

void PrintMessage(std::string_view message) {
    const std::string_view prefix = message.substr(0, kMessagePrefix.size()) == kMessagePrefix ? "" : kMessagePrefix;
    std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(), static_cast<int>(message.size()),
                 message.data());
}

// Runs with lock_ already held, as Put does: the mutex is not recursive, so taking it here would
// deadlock.
void PrefixedLines::PassLine() {
    if (line_.rfind(kMessagePrefix, 0) != 0) line_.insert(0, kMessagePrefix);
    target_->sputn(line_.data(), static_cast<std::streamsize>(line_.size()));
    line_.clear();
}

void PrefixedLines::Finish() {
    const std::lock_guard<std::mutex> hold(lock_);
    if (!line_.empty()) PassLine();
    target_->pubsync();
}

void PrefixedLines::Put(char c) {
    line_.push_back(c);
    if (c == '\n') {
        PassLine();
        target_->pubsync();
    }
}

PrefixedLines::int_type PrefixedLines::overflow(int_type c) {
    // An eof carries no character; returning anything but eof reports success.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const std::lock_guard<std::mutex> hold(lock_);
    Put(traits_type::to_char_type(c));
    return c;
}

std::streamsize PrefixedLines::xsputn(const char* text, std::streamsize count) {
    const std::lock_guard<std::mutex> hold(lock_);
    for (std::streamsize i = 0; i < count; ++i) Put(text[i]);
    return count;
}

namespace {

void LogWithPrefix(void*, int, SDL_LogPriority, const char* message) { PrintMessage(message ? message : ""); }

}  // namespace

PrefixedErrorOutput::PrefixedErrorOutput() : original_(std::cerr.rdbuf()), lines_(original_) {
    std::cerr.rdbuf(&lines_);
    SDL_LogSetOutputFunction(LogWithPrefix, nullptr);
}

PrefixedErrorOutput::~PrefixedErrorOutput() {
    lines_.Finish();
    // cerr must let go of lines_ before that member is destroyed, or it would write into a dead
    // buffer.
    std::cerr.rdbuf(original_);
}

}  // namespace Quillfen::Engine
