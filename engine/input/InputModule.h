#pragma once

namespace engine {

class InputService;
class World;

/// Registers PanRecognizer with the world's component types, adds the InputService and its input
/// system (dispatch once a frame in FramePhase::Input). Installing twice keeps the first service.
InputService& installInput(World& world);

} // namespace engine
