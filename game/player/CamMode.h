#pragma once

// Which camera the player sees the round through.
enum class CamMode { CAM_FPS = 0, CAM_TPS = 1, CAM_TOP_DOWN = 2 };
