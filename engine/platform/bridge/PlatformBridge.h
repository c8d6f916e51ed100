#pragma once

#include <string>
#include <string_view>

#include "engine/platform/bridge/BridgeValue.h"

namespace engine::bridge {

// The bridge to the platform's own object world: create an object from a class name, call an
// instance or static method by name with boxed arguments and an expected result type, read a field
// or a static field, release a handle. Every operation throws BridgeError when the far side fails.
//
//   PlatformBridge& java = PlatformBridge::Require();
//   LocalRef builder(java, java.NewObject("android.media.SoundPool$Builder"));
//   java.Call(builder.get(), "setMaxStreams", ResultType::None, {8});
//
// The app installs one bridge for the run (SetCurrent); without one, Require throws, so code that
// guards its calls degrades the same way it does when the platform refuses.
class PlatformBridge {
public:
    // The class whose static field "currentActivity" holds the running activity.
    static constexpr std::string_view PLAYER_CLASS = "engine.platform.AppPlayer";
    static constexpr std::string_view CURRENT_ACTIVITY = "currentActivity";

    virtual ~PlatformBridge() = default;

    virtual Handle NewObject(std::string_view className, const Args& args = {}) = 0;
    // A null `object` throws, as calling through a null reference does.
    virtual Value Call(Handle object, std::string_view method, ResultType result, const Args& args = {}) = 0;
    virtual Value CallStatic(std::string_view className, std::string_view method, ResultType result,
                             const Args& args = {}) = 0;
    virtual Value GetField(Handle object, std::string_view field, ResultType type) = 0;
    virtual Value GetStaticField(std::string_view className, std::string_view field, ResultType type) = 0;
    // Drops the handle; the null handle and unknown handles are ignored.
    virtual void Release(Handle object) = 0;

    // Typed forms of the calls above. An object result may be the null handle.
    Handle CallObject(Handle object, std::string_view method, const Args& args = {});
    int CallInt(Handle object, std::string_view method, const Args& args = {});
    bool CallBool(Handle object, std::string_view method, const Args& args = {});
    std::string CallString(Handle object, std::string_view method, const Args& args = {});
    void CallVoid(Handle object, std::string_view method, const Args& args = {});
    Handle CallStaticObject(std::string_view className, std::string_view method, const Args& args = {});
    int GetIntField(Handle object, std::string_view field);
    Handle GetStaticObjectField(std::string_view className, std::string_view field);

    // The installed bridge, or null on a platform without one.
    static PlatformBridge* Current();
    // The installed bridge; throws BridgeError "no platform bridge" when there is none.
    static PlatformBridge& Require();
    // Installs `bridge` (null removes it). The caller keeps it alive while installed.
    static void SetCurrent(PlatformBridge* bridge);
};

} // namespace engine::bridge
