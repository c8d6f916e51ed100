#pragma once

// Which of the player's cameras shows the round.
enum class CamMode { CAM_FPS = 0, CAM_TPS = 1, CAM_TOP_DOWN = 2 };
