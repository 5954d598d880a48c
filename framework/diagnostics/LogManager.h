#pragma once
// The play-log writer: CSV lines with a time stamp, a type and custom columns, into
// "LOG_PLAY_<m_logName>.csv" in the persistent data folder. Switched off: nothing is written
// unless the scene sets m_bEnableLog and the process switches the play log on
// (SetPlayLogSwitch, the zibber command's --play-log). Header only, so this folder stays below
// the behaviour bases; users link Zibber::tolvan_behaviour and Zibber::tolvan_time.
// Main thread only.

#include "engine/device/Application.h"
#include "framework/behaviour/SingletonBehaviour.h"
#include "framework/diagnostics/DebugEmpty.h"
#include "framework/diagnostics/PlayLog.h"
#include "framework/events/EventEx.h"
#include "framework/time/DateTimeExtensions.h"
#include "framework/time/DeviceTime.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Tolvan {

class LogManager : public SingletonBehaviour<LogManager> {
public:
    static constexpr const char* DELIMETER = PlayLog::DELIMETER;

    struct Column {
        std::string name;
        EventEx::Check<std::string> getValue; // the column's current text
    };

    // Scene settings.
    bool m_bEnableLog = false;
    std::string m_logName = "test";
    std::string m_logFilePath = "LOG_PLAY_{0}.csv";
    std::vector<Column> m_columns;

    // The process-wide switch; off unless asked for.
    static bool& PlayLogSwitch() {
        static bool on = false;
        return on;
    }
    static void SetPlayLogSwitch(bool on) { PlayLogSwitch() = on; }
    bool isEnableLog() const { return m_bEnableLog && PlayLogSwitch(); }

    std::string GetColumnNames() {
        std::vector<std::string> names;
        for (const Column& column : m_columns)
            names.push_back(column.name);
        if (m_szEmptyPrefix.empty())
            m_szEmptyPrefix = PlayLog::EmptyPrefix(m_columns.size());
        return PlayLog::HeaderLine(names);
    }
    void AddColumn(std::string argName, EventEx::Check<std::string> argValueFunction) {
        m_columns.push_back({std::move(argName), std::move(argValueFunction)});
    }
    virtual std::string GetLogPrefix(const std::string& argLogType) {
        const CivilTime now = DateTimeExtensions::ToCivil(DeviceTime::LocalNow());
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                      now.minute, now.second);
        std::string prefix = std::string(stamp) + DELIMETER + argLogType;
        for (const Column& column : m_columns)
            prefix += DELIMETER + (column.getValue.isEmpty() ? std::string() : column.getValue.Invoke());
        return prefix;
    }
    std::filesystem::path GetLogFilePath() const {
        return Engine::Application::persistentDataPath() / FormatIndexed(m_logFilePath, m_logName);
    }

    // Opens the file only while the log is enabled; otherwise every line is dropped.
    void OpenPlayLog() {
        if (!isEnableLog() || m_log.isOpen())
            return;
        const std::string header = GetColumnNames();
        if (!m_log.Open(GetLogFilePath(), header))
            std::fprintf(stderr, "zibber: cannot open the play log %s\n", GetLogFilePath().string().c_str());
    }
    void ClosePlayLog() { m_log.Close(); }
    bool isPlayLogOpen() const { return m_log.isOpen(); }

    void WriteLinePrefix(const std::string& argLogType, const std::string& argLogs) {
        if (m_log.isOpen())
            m_log.Write(GetLogPrefix(argLogType), argLogs);
    }
    void WriteLineCustom(const std::string& argLogs) {
        if (!m_log.isOpen())
            return;
        if (m_szEmptyPrefix.empty())
            m_szEmptyPrefix = PlayLog::EmptyPrefix(m_columns.size());
        m_log.Write(m_szEmptyPrefix, argLogs);
    }

    static void LogLine(const std::string& argLogType, const std::string& argLogs) {
        if (IsInstantiated())
            Instance()->WriteLinePrefix(argLogType, argLogs);
    }
    static void LogLine(const std::string& argLogs) {
        if (IsInstantiated())
            Instance()->WriteLineCustom(argLogs);
    }
    template <class... Args>
    static void LogLineFormat(std::string_view argFormat, const Args&... args) {
        if (IsInstantiated())
            Instance()->WriteLineCustom(FormatIndexed(argFormat, args...));
    }
    static std::string GetStoreName() {
        return FormatIndexed("{0}({1}, {2})", "결제파악불가", "", Engine::Application::systemLanguageCode());
    }
    static std::string GetBuildVersion() {
        return FormatIndexed("{0}({1}, {2}, {3})", Engine::Application::version(), "", "", true);
    }
    template <class... Args>
    static void LogCouponUse(const Args&...) {}
    template <class... Args>
    static void LogFirebaseCouponUse(const Args&...) {}

protected:
    void OnDestroy() override {
        ClosePlayLog();
        SingletonBehaviour<LogManager>::OnDestroy();
    }

private:
    std::string m_szEmptyPrefix;
    PlayLog m_log;
};

} // namespace Tolvan
