/*
 * Joins platform folders and names as plain text, without escaping or checking that the file
 * exists: folder "/data/app" and "a.txt" give "/data/app/a.txt".
 */
#include "game/audio/PathHelper.h"

#include "engine/platform/AppInfo.h"

std::string PathHelper::GetLocalPath(const std::string& fileName) {
    return engine::AppInfo::paths().persistentDataPath + "/" + fileName;
}

std::string PathHelper::GetTempPath(const std::string& fileName) {
    return engine::AppInfo::paths().temporaryCachePath + "/" + fileName;
}

std::string PathHelper::loadUrl(const std::string& _path) {
    return "file://" + _path;
}

std::string PathHelper::StreamingURL() {
    return "jar:file://" + engine::AppInfo::paths().dataPath + "!/assets/";
}
