/*
 * Defines the three asset classes; their methods are inline in the header.
 */
#include "engine/resources/asset.h"

ENGINE_DEFINE_CLASS(engine::Asset, "engine.Asset")
ENGINE_DEFINE_CLASS(engine::DataAsset, "engine.DataAsset")
ENGINE_DEFINE_CLASS(engine::TextAsset, "engine.TextAsset")
