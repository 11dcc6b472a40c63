/*
 * Passes log lines to registered sinks, and lets code with no engine at hand log through free
 * functions. Those go through writeCurrent to the current engine's log, or to standard error when
 * no engine is alive. LogCapture is itself a sink, registered for exactly its own lifetime.
 */
#include "platform/debug_log.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine.h"

namespace dv {

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void DebugLog::write(LogLevel level, const std::string& text) {
    // A sink must not add or remove sinks from inside its call: that would change the vector being
    // walked here.
    for (const auto& [id, sink] : sinks_)
        sink(level, text);
}

// Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove a
// newer sink.
int DebugLog::addSink(Sink sink) {
    sinks_.emplace_back(nextId_, std::move(sink));
    return nextId_++;
}

void DebugLog::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

namespace {
void writeCurrent(LogLevel level, const std::string& text) {
    if (Engine* engine = Engine::currentOrNull()) {
        engine->log().write(level, text);
    } else {
        std::fprintf(stderr, "%s: %s\n", logLevelName(level), text.c_str());
    }
}
}  // namespace

void logInfo(const std::string& text) {
    writeCurrent(LogLevel::Info, text);
}
void logWarning(const std::string& text) {
    writeCurrent(LogLevel::Warning, text);
}
void logError(const std::string& text) {
    writeCurrent(LogLevel::Error, text);
}

// The sink holds `this`, so the capture must stay at one address, and the log must outlive it
// because the destructor calls back into it.
LogCapture::LogCapture(DebugLog& log)
    : log_(log), id_(log.addSink([this](LogLevel l, const std::string& t) {
          lines_.push_back({l, t});
      })) {}

LogCapture::~LogCapture() {
    log_.removeSink(id_);
}

std::vector<std::string> LogCapture::texts() const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        out.push_back(l.text);
    return out;
}

bool LogCapture::contains(const std::string& text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; });
}

}  // namespace dv
