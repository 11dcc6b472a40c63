#pragma once

#include <functional>
#include <string>
#include <vector>

namespace dv {

enum class LogLevel { Info, Warning, Error };

[[nodiscard]] const char* logLevelName(LogLevel level);

/// The debug log: every line goes to each sink in the order the sinks were added.
class DebugLog {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    void write(LogLevel level, const std::string& text);
    /// Returns an id for removeSink.
    int addSink(Sink sink);
    void removeSink(int id);

private:
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
};

/// Write to the log of the running engine (standard error when there is none).
void logInfo(const std::string& text);
void logWarning(const std::string& text);
void logError(const std::string& text);

/// Collects the lines logged while it lives; for tests.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    explicit LogCapture(DebugLog& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<Line>& lines() const { return lines_; }
    [[nodiscard]] std::vector<std::string> texts() const;
    [[nodiscard]] bool contains(const std::string& text) const;

private:
    DebugLog& log_;
    int id_;
    std::vector<Line> lines_;
};

}  // namespace dv
