#pragma once

namespace engine {
class ContentLibrary;
class World;
} // namespace engine

namespace engine::ui {

class UiService;

/// Installs the UI: registers its component types (RectTransform, Canvas, CanvasScaler, SafeArea,
/// CanvasGroup, RectMask, Image, RawImage, Text, Selectable, Button, Slider, HorizontalLayoutGroup,
/// VerticalLayoutGroup, GridLayoutGroup), installs input if it is not there yet, adds the UiService
/// with its layout system (FramePhase::PreRender), hands its geometry to the world's renderer when
/// one is installed, and registers the asset kinds "Sprite" and "Font" with `library` when given.
/// Installing twice keeps the first service.
UiService& installUi(World& world, ContentLibrary* library = nullptr);

} // namespace engine::ui
