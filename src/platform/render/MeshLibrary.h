#pragma once
// The game's models, made by code and looked up by the name a MeshFilter
// holds. One unit is one board cell; models stand on y = 0 unless noted.
//
//   cube, sphere      unit cube / sphere centred on the origin
//   quad              unit square in the xy plane facing -z (towards a camera behind it)
//   plane             unit square in the xz plane facing up
//   brick             rounded block filling most of a cell, 0.7 high
//   wall              rounded unit block centred on the origin (its object stands at y = 0.5)
//   tile              floor tile: a thin rounded slab centred on y = 0, its under side tinted
//                     so that a flipped tile shows its other face
//   hole              the bottom of a two-unit pit and a rim around the opening
//   spikes            a plate with nine spikes
//   saw               a toothed blade in the xz plane with its hub, centred on the origin
//   door              a gate of bars on a cell side, thin along x, centred on the origin
//   key               a key standing in the xy plane, centred on the origin
//   button_arrow      a round press plate with an arrow pointing +z
//   button_group      a round press plate with a ring of four studs
//   press             a press plate bar along x
//   coupon            a ticket lying flat, centred on the origin
//   crystal           a cut gem standing on its tip, centred on the origin
#include "platform/render/MeshBuilder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class MeshLibrary {
  public:
    // The model of that name; none for a name the library does not make.
    static std::optional<MeshData> Build(const std::string& name);
    static std::vector<std::string> Names();
    // For the models whose shadows are drawn every frame while they move: a
    // model of a few faces inside the real one that casts the same shadow to
    // the eye. None when the model is simple enough to cast itself.
    static std::optional<MeshData> BuildCaster(const std::string& name);
    // A model file of content/meshes: Wavefront OBJ with triangle or polygon
    // faces, texture coordinates, normals and optional vertex colours
    // ("v x y z r g b"). None when the file is missing or malformed.
    static std::optional<MeshData> LoadObj(const std::filesystem::path& file);
};
