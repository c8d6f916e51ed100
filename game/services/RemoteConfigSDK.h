#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Routine.h"
#include "engine/services/HttpClient.h"
#include "engine/services/RemoteConfigService.h"
#include "game/services/RecordField.h"
#include "game/services/RemoteConfigData.h"
#include "game/state/LoadResult.h"
#include "game/state/Singleton.h"

namespace Quessa::Drovik::SDKs::RemoteCfg {

// Loads the remote values into `remoteConfigData`. Started by KorvaneSDK once the service family
// is ready: hands the record's values to the service as defaults, fetches, activates and merges.
// When the fetch fails or is still pending, or 5 real seconds pass without the end of loading, it
// downloads the fallback document from `cloudstorageRemoteConfigURL` instead (at most once a run).
// Loading ends once, by whichever route finishes first; a route finishing later still merges.
//
// Remote values are untrusted: a value of the wrong kind or outside its field's limits is refused
// with "Invalid key: <name>--<reason>" and the field keeps its value. Each merge is traced as
// "remote_config" with its "route" ("service" or "cloud").
class RemoteConfigSDK : public Singleton<RemoteConfigSDK> {
public:
    using LoadedHandler = std::function<void()>;

    static constexpr float FETCH_TIMEOUT_SECONDS = 5.0f;
    // The fallback download: larger bodies, and slower servers, end it with an error.
    static constexpr std::size_t MAX_CLOUD_BODY_BYTES = 64 * 1024;
    static constexpr std::string_view EXPORT_FILE = "LinuxRemoteConfig.txt";
    static constexpr std::string_view EXPORT_TEST_FILE = "LinuxRemoteConfigTest.txt";

    // The fallback JSON document (http(s):// or file:// URL).
    std::string cloudstorageRemoteConfigURL;
    // Raised once when loading ends.
    engine::Callbacks<> onLoaded;
    bool loaded = false;
    // The live values every consumer reads.
    RemoteConfigData remoteConfigData;
    // The fallback download's limits: a server that does not answer in time ends it with an error,
    // so loading ends even when the cloud hangs.
    engine::HttpOptions cloudOptions{
        .connectTimeoutSeconds = 5.0, .totalTimeoutSeconds = 10.0, .maxBodyBytes = MAX_CLOUD_BODY_BYTES};
    // Where the developer exports are written: the app's data folder (set at start-up).
    std::filesystem::path exportFolder;

    // Starts loading; called once, by KorvaneSDK.
    void Init();
    // Back to fetching: `loaded` false, then a new fetch.
    void InitRemoteConfig();
    // Ends loading: sets `loaded` and raises onLoaded, the first time only.
    virtual void EndLoad();
    // The activated service values into the live record, field by field.
    void MergeLocalKeys();
    // The text, float, int32 and bool fields of `data` named in `keys` into the live record.
    void MergeToRemoteConfigSDK(const RemoteConfigData& data, std::span<const std::string_view> keys);
    // Every text, float, int32 and bool field of `data`.
    void MergeToRemoteConfigSDK(const RemoteConfigData& data);

    // The service's current value of `key` as text; "" when it cannot be read.
    std::string GetValueByKey(std::string_view key) const;
    // `loaded` back to false; nothing else.
    void Reset() { loaded = false; }
    // Developer views and exports of the live record.
    std::vector<const RemoteConfigData::Field*> GetAllField() const;
    std::string ExportToString() const;
    // Write exportFolder/LinuxRemoteConfig.txt (and ...Test.txt): the cloud document's form.
    bool ExportToJsonForLinux() const;
    bool ExportToJsonForLinuxTest() const;

    // A downloaded fallback document: the values it sets on a fresh record, and which keys it set.
    struct CloudDocument {
        RemoteConfigData data;
        RecordReadReport report;
    };
    // Fails for a body that is too large, not JSON, or not a JSON object.
    static LoadResult<CloudDocument> ReadCloudDocument(std::string_view body);

    void Update() override;

private:
    engine::Routine IEInit();
    // Finishes at once when the store says the defaults were handed over already.
    std::shared_ptr<bool> SetDefaultRemoteValues();
    void FetchDataAsync();
    void FetchComplete(engine::FetchOutcome outcome);
    engine::Routine IELoadRemoteConfigFromCloudStorage();
    void StartCloudStorageRoutine();
    void LogInvalid(std::string_view name, std::string_view reason) const;
    void TraceMerge(std::string_view route, const std::vector<std::string_view>& keys) const;

    bool inited = false;
    float timer = 0.0f;
    bool isLoadingFromCloudStorate = false;
    bool started = false;
    bool timeoutSent = false; // for the current fetch
};

} // namespace Quessa::Drovik::SDKs::RemoteCfg
