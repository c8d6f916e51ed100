/*
 * Takes named events from the game, turns their parameters into the engine's form and holds them
 * in a shared static queue until the outside analytics service can take them. Both LogEvent forms
 * test Sending first, then go through Accept, which queues the event and, once KorvaneSDK reports
 * ready, has Flush hand the queue over from the front. DebugTrace then writes the event to the
 * developer log. The first-time form also looks in the settings store and in the queue, because a
 * name reaches the store at hand-over, not when it is queued.
 */
#include "game/services/CoreAnalytic.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/Services.h"
#include "engine/store/SettingsStore.h"
#include "game/services/DebugLogHelper.h"
#include "game/services/KorvaneSDK.h"
#include "game/services/RecordField.h"

namespace Quessa::Drovik::SDKs::Analytic {

namespace {

// Flush dereferences Services::Current() without a check of its own, so this test has to pass
// before Accept is called.
bool Sending() {
    const engine::Services* services = engine::Services::Current();
    return services && !services->batchMode();
}

// Used for the debug trace. A value that holds no number or text gives no characters, so the trace
// still lists a parameter that Convert leaves out.
std::string TextForm(const AnalyticValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value.value())) {
        return std::to_string(*i);
    }
    if (const auto* d = std::get_if<double>(&value.value())) {
        return RecordJson::NumberText(*d);
    }
    if (const auto* s = std::get_if<std::string>(&value.value())) {
        return *s;
    }
    return {};
}

} // namespace

engine::AnalyticsParams CoreAnalytic::Convert(const AnalyticParams& param) {
    engine::AnalyticsParams params;
    for (const auto& [name, value] : param) {
        if (name.empty() || value.missing()) {
            continue;
        }
        if (const auto* i = std::get_if<std::int64_t>(&value.value())) {
            params.push_back({name, *i});
        } else if (const auto* d = std::get_if<double>(&value.value())) {
            params.push_back({name, *d});
        } else {
            // std::get throws on a type mismatch; this relies on missing() above having removed
            // the valueless case, which leaves text.
            params.push_back({name, std::get<std::string>(value.value())});
        }
    }
    return params;
}

void CoreAnalytic::LogEvent(std::string_view eventName, const AnalyticParams& param) {
    if (!Sending()) {
        return;
    }
    Accept(eventName, param, false);
    DebugTrace(eventName, param);
}

void CoreAnalytic::FireString(std::string_view name, const AnalyticParams& data) {
    LogEvent(name, data);
}

void CoreAnalytic::LogEvent(bool checkOnlyFirstTime, std::string_view eventName, const AnalyticParams& param) {
    if (!Sending()) {
        return;
    }
    if (checkOnlyFirstTime) {
        if (engine::SettingsStore::Shared().HasKey(eventName)) {
            engine::Log::Warning("Event " + std::string(eventName) +
                                 " log cancelled, this is first time event and had been logged already");
            return;
        }
        // A waiting event's name is not in the store yet, so the queue is searched too. Events
        // from the plain form have remember false and do not count as a first time.
        const bool waiting = std::any_of(queueData.begin(), queueData.end(),
                                         [&](const QueuedEvent& e) { return e.remember && e.name == eventName; });
        if (waiting) {
            engine::Log::Warning("Event " + std::string(eventName) +
                                 " log cancelled, this is first time event and is already waiting to be sent");
            return;
        }
    }
    // Remember is true even when the flag is false, so a name logged here unchecked also cancels a
    // later first-time call with that name.
    Accept(eventName, param, true);
    DebugTrace(eventName, param);
}

void CoreAnalytic::Accept(std::string_view eventName, const AnalyticParams& param, bool remember) {
    try {
        // A full queue keeps the older events and drops the new one. A ready service is still
        // given the backlog below.
        if (queueData.size() < MAX_QUEUE) {
            queueData.push_back({std::string(eventName), Convert(param), remember});
        } else {
            engine::Log::Warning("Event " + std::string(eventName) + " dropped: " + std::to_string(MAX_QUEUE) +
                                 " events are already waiting for the analytics service");
        }
        if (!KorvaneSDK::IsReady()) {
            return;
        }
        Flush();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[EVENT TRACKING ERROR] ") + e.what());
    }
}

// Each event leaves the queue as soon as the service has it, so an error part-way through keeps
// exactly the events not yet handed over, and none is sent twice.
void CoreAnalytic::Flush() {
    engine::AnalyticsService& service = engine::Services::Current()->analytics();
    std::size_t handed = 0;
    try {
        for (; handed < queueData.size(); ++handed) {
            const QueuedEvent& event = queueData[handed];
            service.LogEvent(event.name, event.params);
            // The HasKey test spares a repeated event another write and save.
            if (event.remember && !engine::SettingsStore::Shared().HasKey(event.name)) {
                engine::SettingsStore::Shared().SetInt(event.name, 1);
                // Saved at once, like the other once-per-device flags: a crash must not send it again.
                engine::SettingsStore::Shared().Save();
            }
        }
    } catch (...) {
        // If the service throws on the fourth of five events, handed is 3: the first three are
        // erased and two stay for the next flush.
        queueData.erase(queueData.begin(), queueData.begin() + static_cast<std::ptrdiff_t>(handed));
        throw;
    }
    queueData.clear();
}

void CoreAnalytic::DebugTrace(std::string_view eventName, const AnalyticParams& param) {
    if (!DebugLogHelper::enabled()) {
        return;
    }
    std::string line = "[EVENT TRACKING] KorvaneEvent: " + std::string(eventName);
    if (!param.empty()) {
        line += "{ ";
        for (const auto& [name, value] : param) {
            line += " " + name + " : \"" + TextForm(value) + "\";";
        }
        line += " }";
    }
    DebugLogHelper::VantaLog(line);
}

} // namespace Quessa::Drovik::SDKs::Analytic
