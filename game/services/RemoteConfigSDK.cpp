/*
 * Fills the live record from a fetch service, with a downloaded JSON document as the second
 * source. Init starts a routine that waits until the defaults are handed over and then fetches;
 * the fetch's completion either merges the activated values or starts the download. Update runs
 * beside this as a clock and starts the same download when loading takes too long. Both routes
 * write through the field table's checked setter before they reach EndLoad, so listeners find the
 * record already merged. Flags on the object keep the download and the loaded event from
 * repeating.
 */
#include "game/services/RemoteConfigSDK.h"

#include <algorithm>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/services/Services.h"
#include "game/services/ConstString.h"
#include "game/services/CoreAnalytic.h"
#include "game/services/DebugLogHelper.h"
#include "game/services/RemoteConfigUtils.h"

namespace Quessa::Drovik::SDKs::RemoteCfg {

namespace {

using json = nlohmann::json;
using Field = RemoteConfigData::Field;
using DefaultNamespace::ConstString;
using Quessa::Drovik::SDKs::Analytic::CoreAnalytic;

bool CopiedByCloud(RecordFieldType type) {
    return type == RecordFieldType::Text || type == RecordFieldType::Float || type == RecordFieldType::Int32 ||
           type == RecordFieldType::Bool;
}

// A field's value as the service takes defaults: texts, numbers and booleans as themselves,
// colours, records and lists as their JSON text forms.
engine::RemoteValue DefaultValue(const Field& field, const RemoteConfigData& data) {
    const json value = field.get(data);
    switch (field.type) {
    case RecordFieldType::Text:
    case RecordFieldType::Colour:
        return value.get<std::string>();
    case RecordFieldType::Float:
        // The reader widens the float, so 0.7f arrives here as about 0.699999988; going back to
        // float and taking the shortest decimal hands the service 0.7.
        return RecordJson::ShortestDouble(static_cast<float>(value.get<double>()));
    case RecordFieldType::Int32:
        return value.get<std::int64_t>();
    case RecordFieldType::Bool:
        return value.get<bool>();
    case RecordFieldType::Record:
    case RecordFieldType::List:
        break;
    }
    // Records and lists leave the switch for this line. The exporter is used instead of the value
    // read above because it keeps the fields in declaration order and writes floats as short
    // decimals.
    return RecordJson::Dump(field.exporter(data));
}

// The service's reading of a field's key in the field's kind, as a value for the field's set.
engine::ServiceResult<json> ServiceValue(const engine::RemoteConfigService& service, const Field& field) {
    using Result = engine::ServiceResult<json>;
    switch (field.type) {
    case RecordFieldType::Float: {
        auto r = service.GetDouble(field.name);
        return r ? Result::Ok(json(r.value())) : Result::Fail(r.error());
    }
    // The service answers with 64 bits; narrowing and limits are left to the field's set, so a
    // defaultMapId of 3 passes here and is refused there because its maximum is 2.
    case RecordFieldType::Int32: {
        auto r = service.GetInt64(field.name);
        return r ? Result::Ok(json(r.value())) : Result::Fail(r.error());
    }
    case RecordFieldType::Bool: {
        auto r = service.GetBool(field.name);
        return r ? Result::Ok(json(r.value())) : Result::Fail(r.error());
    }
    // Colours, records and lists are fetched as strings too, which mirrors DefaultValue: their
    // setters accept the text form. Only plain texts are logged.
    default: {
        auto r = service.GetString(field.name);
        if (r && field.type == RecordFieldType::Text) {
            engine::Log::Info("Value: " + r.value() + ", key: " + std::string(field.name));
        }
        return r ? Result::Ok(json(r.value())) : Result::Fail(r.error());
    }
    }
}

} // namespace

// Once started is set, Update counts time, so the wait for the defaults already uses up part of
// the five seconds.
void RemoteConfigSDK::Init() {
    DebugLogHelper::VantaLog("Init remote config");
    StartRoutine(IEInit());
    started = true;
}

engine::Routine RemoteConfigSDK::IEInit() {
    if (inited) {
        co_return;
    }
    // The flag is shared with the service's callback, which may set it at once or many frames
    // later; shared ownership keeps it valid for the callback even if this routine has gone by
    // then. The fetch must wait for it so that the defaults are in place first.
    const std::shared_ptr<bool> done = SetDefaultRemoteValues();
    while (!*done) {
        co_await engine::EndOfFrame{};
    }
    inited = true;
    InitRemoteConfig();
}

std::shared_ptr<bool> RemoteConfigSDK::SetDefaultRemoteValues() {
    auto done = std::make_shared<bool>(false);
    engine::Services* services = engine::Services::Current();
    // With the defaults already handed over, or no services to take them, the flag is returned
    // already true and IEInit goes on without waiting a frame.
    if (RemoteConfigUtils::isSetDefaultRemoteValues() || !services) {
        *done = true;
        return done;
    }
    engine::RemoteValueList defaults;
    for (const Field& field : RemoteConfigData::Fields()) {
        defaults.emplace_back(std::string(field.name), DefaultValue(field, remoteConfigData));
    }
    // Refused defaults count as finished too: the fetch goes on with what the service has.
    services->remoteConfig().SetDefaults(std::move(defaults), [done](bool) { *done = true; });
    return done;
}

// Clearing timeoutSent along with loaded lets Update watch the new fetch as it did the first; with
// loaded still true, Update would return before counting.
void RemoteConfigSDK::InitRemoteConfig() {
    loaded = false;
    timeoutSent = false;
    FetchDataAsync();
}

void RemoteConfigSDK::FetchDataAsync() {
    CoreAnalytic::LogEvent(true, ConstString::first_flow_init_remote_config);
    CoreAnalytic::LogEvent(false, ConstString::init_remote_config);
    engine::Log::Info("Fetching remote config data...");
    engine::Services* services = engine::Services::Current();
    // Loading is not ended here. Update's timeout later starts the download routine, which reports
    // the missing client and calls EndLoad.
    if (!services) {
        return;
    }
    engine::RemoteConfigService& service = services->remoteConfig();
    // One setting is changed on a copy of the current ones, so the others keep their values. The
    // fetch starts inside the SetSettings callback so that it runs under the new interval.
    engine::RemoteConfigSettings settings = service.settings();
    settings.minimumFetchIntervalMs = 0;
    // The callbacks can arrive after this object is gone, so each one tests the reference before
    // using it. The service is captured by plain reference and has to outlive the callback.
    engine::Ref<RemoteConfigSDK> self(this);
    service.SetSettings(settings, [self, &service] {
        if (!self) {
            return;
        }
        service.Fetch(0, [self](engine::FetchOutcome outcome) {
            if (self) {
                self->FetchComplete(outcome);
            }
        });
    });
}

void RemoteConfigSDK::FetchComplete(engine::FetchOutcome outcome) {
    CoreAnalytic::LogEvent(true, ConstString::first_flow_remote_fetch_complete);
    // The outcome only picks a log line. What happens next depends on the status in the service's
    // last fetch info below.
    switch (outcome) {
    case engine::FetchOutcome::Cancelled:
        engine::Log::Info("Fetch canceled.");
        break;
    case engine::FetchOutcome::Failed:
        engine::Log::Info("Fetch encountered an error.");
        break;
    case engine::FetchOutcome::Succeeded:
        engine::Log::Info("Fetch remote config completed successfully!");
        break;
    }
    engine::RemoteConfigService& service = engine::Services::Current()->remoteConfig();
    const auto info = service.LastFetchInfo();
    // Without fetch info neither the merge nor the download is started from here: loading ends
    // with the values the record holds now.
    if (!info) {
        CoreAnalytic::LogEvent(
            false, ConstString::exception_when_fetch_remote,
            {{"init_remote_exception_reason", info.error()}, {"country", engine::SystemLanguage::Name()}});
        EndLoad();
        return;
    }
    switch (info.value().status) {
    case engine::LastFetchStatus::Success: {
        engine::Log::Info("Remote data loaded and ready (last fetch time " +
                          engine::FormatUtcTime(info.value().fetchTimeMs) + ").");
        CoreAnalytic::LogEvent(true, ConstString::first_flow_remote_loaded_success);
        CoreAnalytic::LogEvent(false, ConstString::loading_remote_success);
        engine::Ref<RemoteConfigSDK> self(this);
        // The merge comes before EndLoad because onLoaded listeners may read the record at once;
        // in the other order they would see the old values. The activation result is ignored, so
        // the merge runs either way. Nothing here checks loaded, so a fetch that succeeds after
        // the download has finished writes over the downloaded values.
        service.Activate([self](bool) {
            if (self) {
                self->MergeLocalKeys();
                self->EndLoad();
            }
        });
        return;
    }
    case engine::LastFetchStatus::Failure: {
        const engine::FetchFailureReason reason = info.value().reason;
        if (reason == engine::FetchFailureReason::Invalid) {
            engine::Log::Warning("Fetch invalid");
        } else if (reason == engine::FetchFailureReason::Throttled) {
            engine::Log::Warning("Fetch throttled until " + engine::FormatUtcTime(info.value().throttledEndTimeMs));
        } else {
            engine::Log::Warning("Fetch failed for unknown reason");
        }
        CoreAnalytic::LogEvent(true, ConstString::first_flow_remote_loaded_failed);
        CoreAnalytic::LogEvent(false, ConstString::loading_remote_failed,
                               {{"reason", engine::FetchFailureReasonName(reason)}});
        break;
    }
    case engine::LastFetchStatus::Pending:
        engine::Log::Info("Latest Fetch call still pending.");
        break;
    }
    CoreAnalytic::LogEvent(true, "Call end loaded");
    // Failure and Pending both arrive here, while Success has returned above. If the timeout has
    // already started the download, the new routine stops at its first check.
    StartCloudStorageRoutine();
}

void RemoteConfigSDK::MergeLocalKeys() {
    engine::Services* services = engine::Services::Current();
    if (!services) {
        return;
    }
    const engine::RemoteConfigService& service = services->remoteConfig();
    std::vector<std::string_view> merged;
    for (const Field& field : RemoteConfigData::Fields()) {
        const auto value = ServiceValue(service, field);
        // A key that cannot be read or is refused costs only that field; the loop goes on, and the
        // trace lists just the keys that were taken.
        if (!value) {
            LogInvalid(field.name, value.error());
            continue;
        }
        std::string reason;
        if (field.set(remoteConfigData, value.value(), &reason)) {
            merged.push_back(field.name);
        } else {
            LogInvalid(field.name, reason);
        }
    }
    TraceMerge("service", merged);
}

void RemoteConfigSDK::MergeToRemoteConfigSDK(const RemoteConfigData& data, std::span<const std::string_view> keys) {
    std::vector<std::string_view> merged;
    for (const Field& field : RemoteConfigData::Fields()) {
        // The keys matter because data starts as a fresh record full of defaults. If a document
        // sets only timeDoubleSpeed to 20, copying everything would also put drag_sensity back to
        // 1.25 over a value the service had delivered.
        if (!CopiedByCloud(field.type) || std::find(keys.begin(), keys.end(), field.name) == keys.end()) {
            continue;
        }
        std::string reason;
        // The copy goes through JSON and set, so the field's limits are checked again even when
        // the caller filled data directly.
        if (field.set(remoteConfigData, field.get(data), &reason)) {
            merged.push_back(field.name);
        } else {
            LogInvalid(field.name, reason);
        }
    }
    TraceMerge("cloud", merged);
}

// Here the defaults left in data are copied as well, so this suits a completely filled record.
void RemoteConfigSDK::MergeToRemoteConfigSDK(const RemoteConfigData& data) {
    std::vector<std::string_view> all;
    for (const Field& field : RemoteConfigData::Fields()) {
        all.push_back(field.name);
    }
    MergeToRemoteConfigSDK(data, all);
}

void RemoteConfigSDK::EndLoad() {
    // The route that finishes second has already merged by now; it only gets no second event.
    if (loaded) {
        return;
    }
    // Set before the event, so a listener that reads loaded sees true and one that calls EndLoad
    // again returns at once.
    loaded = true;
    onLoaded.Invoke();
}

void RemoteConfigSDK::Update() {
    if (!started || loaded) {
        return;
    }
    // Real time: a frozen round (time scale 0) must not hold the fallback back.
    timer += engine::Time::unscaledDeltaTime();
    if (timer > FETCH_TIMEOUT_SECONDS) {
        timer = 0.0f;
        // The timeout only starts the download and leaves ending the load to that routine. With
        // the default options this means five seconds here and then up to ten for the download.
        if (!timeoutSent) {
            timeoutSent = true;
            CoreAnalytic::LogEvent(false, ConstString::remote_fetch_timeout);
            StartCloudStorageRoutine();
        }
    }
}

void RemoteConfigSDK::StartCloudStorageRoutine() {
    StartRoutine(IELoadRemoteConfigFromCloudStorage());
}

engine::Routine RemoteConfigSDK::IELoadRemoteConfigFromCloudStorage() {
    // The flag is set once and not cleared in this class, so a repeated call, from the timeout or
    // a failed fetch, ends here without a second download.
    if (isLoadingFromCloudStorate) {
        co_return;
    }
    isLoadingFromCloudStorate = true;
    const std::string url = cloudstorageRemoteConfigURL;
    engine::Log::Info("Fetch remote config from URL: " + url);
    CoreAnalytic::LogEvent(false, ConstString::load_remote_from_cloud_storage);

    // An empty optional means the request is still running. The callback shares ownership, so a
    // late reply has somewhere to go even if the routine has been dropped.
    auto result = std::make_shared<std::optional<engine::HttpResult>>();
    engine::Services* services = engine::Services::Current();
    // A missing URL or client is turned into an ordinary failed reply, so it skips the wait and
    // takes the same error path as a network failure, including the EndLoad at the end.
    if (url.empty() || !services) {
        *result = engine::HttpResult{url.empty() ? "no cloud-storage URL is set" : "no HTTP client", {}, 0};
    } else {
        services->http().Get(url, cloudOptions, [result](engine::HttpResult r) { *result = std::move(r); });
    }
    while (!result->has_value()) {
        co_await engine::NextFrame{};
    }
    const engine::HttpResult& reply = **result;

    std::string error = reply.error;
    std::optional<CloudDocument> document;
    if (error.empty()) {
        auto read = ReadCloudDocument(reply.body);
        if (read) {
            document = std::move(read.value());
        } else {
            error = "the document is not usable: " + read.error();
        }
    }
    // A failure leaves the live record untouched.
    if (!document) {
        engine::Log::Error("Error .. " + error);
        CoreAnalytic::LogEvent(false, ConstString::load_remote_from_cloud_storage_failed,
                               {{"error", error}, {"url", url}});
    } else {
        CoreAnalytic::LogEvent(false, ConstString::load_remote_from_cloud_storage_success);
        for (const auto& [name, reason] : document->report.refused) {
            LogInvalid(name, reason);
        }
        // Only the keys the document really set are passed on; refused ones were logged above and
        // keep their live values.
        MergeToRemoteConfigSDK(document->data, document->report.taken);
    }
    // Reached after success and failure alike, so loading ends even when both sources fail.
    EndLoad();
}

LoadResult<RemoteConfigSDK::CloudDocument> RemoteConfigSDK::ReadCloudDocument(std::string_view body) {
    // Checked before parsing, so an oversized body costs no parse: 65536 bytes pass, 65537 do not.
    if (body.size() > MAX_CLOUD_BODY_BYTES) {
        return LoadResult<CloudDocument>::Fail("larger than " + std::to_string(MAX_CLOUD_BODY_BYTES) + " bytes");
    }
    auto parsed = RecordJson::Parse(body);
    if (!parsed) {
        return LoadResult<CloudDocument>::Fail(parsed.error());
    }
    if (!parsed.value().is_object()) {
        return LoadResult<CloudDocument>::Fail(std::string("expected a JSON object, got ") +
                                               parsed.value().type_name());
    }
    CloudDocument document;
    // A refused key still makes a usable document. Its field in data holds the default, and only
    // the report tells that apart from a value the document set.
    document.report = RecordJson::Read(parsed.value(), document.data);
    return LoadResult<CloudDocument>::Ok(std::move(document));
}

// This asks the service and not the live record, so the two can differ, for instance when a value
// was refused by its field's limits.
std::string RemoteConfigSDK::GetValueByKey(std::string_view key) const {
    engine::Services* services = engine::Services::Current();
    if (!services) {
        return {};
    }
    auto value = services->remoteConfig().GetString(key);
    if (!value) {
        engine::Log::Warning("Remote value " + std::string(key) + " cannot be read: " + value.error());
        return {};
    }
    return value.value();
}

std::vector<const RemoteConfigData::Field*> RemoteConfigSDK::GetAllField() const {
    return RemoteConfigUtils::GetAllField<RemoteConfigData>();
}

std::string RemoteConfigSDK::ExportToString() const {
    return RemoteConfigUtils::ExportToString(remoteConfigData);
}

bool RemoteConfigSDK::ExportToJsonForLinux() const {
    // An unset folder ends the export before any file is touched; otherwise the file writer's
    // result is passed on.
    if (exportFolder.empty()) {
        engine::Log::Error("Cannot write the remote config export: this run has no data folder");
        return false;
    }
    return RemoteConfigUtils::ExportToJsonFile(remoteConfigData, exportFolder, EXPORT_FILE);
}

// The same record goes to a separate file name, so a test export does not replace the regular one.
bool RemoteConfigSDK::ExportToJsonForLinuxTest() const {
    if (exportFolder.empty()) {
        engine::Log::Error("Cannot write the remote config export: this run has no data folder");
        return false;
    }
    return RemoteConfigUtils::ExportToJsonFile(remoteConfigData, exportFolder, EXPORT_TEST_FILE);
}

// One message form serves both unreadable keys and refused values, from the service and the
// downloaded document.
void RemoteConfigSDK::LogInvalid(std::string_view name, std::string_view reason) const {
    engine::Log::Warning("Invalid key: " + std::string(name) + "--" + std::string(reason));
}

void RemoteConfigSDK::TraceMerge(std::string_view route, const std::vector<std::string_view>& keys) const {
    // Leaves before the array is built, so merges do no extra work while tracing is off. With
    // tracing on, a merge that took nothing is still reported, with an empty key list.
    if (!engine::Trace::enabled()) {
        return;
    }
    json names = json::array();
    for (std::string_view key : keys) {
        names.push_back(key);
    }
    engine::Trace::Event("remote_config", {{"route", route}, {"keys", names}});
}

} // namespace Quessa::Drovik::SDKs::RemoteCfg
