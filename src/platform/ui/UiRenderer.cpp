/*
 * Draws nothing: the constructor ignores its arguments and Draw reports zero quads.
 */
#include "platform/ui/UiRenderer.h"

struct UiRenderer::Impl {};

UiRenderer::UiRenderer(const std::filesystem::path&, TextureCache&) : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;
int UiRenderer::Draw(World&, const Screen&) { return 0; }
