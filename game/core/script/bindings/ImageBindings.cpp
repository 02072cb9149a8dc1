/*
 * Binds the sprite class for scripts and lets the game hand its own sprites to them. RegisterLua
 * has to run on a state before PushScriptObject can push a sprite into it.
 */
#include "game/core/sprites/Image.h"

#include <boost/shared_ptr.hpp>
#include <luabind/luabind.hpp>

// The script class "image_class" of the sprite. Scripts make sprites by resource
// id, owned by the interpreter; sprites of the game are passed as references.
// The position is not visible to scripts.

namespace kelvo {

// Pushes the bare pointer, so the script does not own the sprite and collecting the script value
// does not delete it. The game has to keep the sprite alive for as long as a script may use it. A
// null pointer arrives as nil.
void PushScriptObject(lua_State* state, CImage* image)
{
    luabind::push(state, image);
}

void CImage::RegisterLua(lua_State* state)
{
    // The shared_ptr holder applies to sprites that scripts construct. The small lambdas return
    // copies of fields, and the plus sign makes each a function pointer whose signature luabind
    // can read. Scale and alpha are read straight from the fields but written through the setters.
    // get_image_alpha is a separate query, bound to GetPixelAlpha and not to the alpha property.
    luabind::module(
        state)[luabind::class_<CImage, boost::shared_ptr<CImage>>("image_class")
                   .def(luabind::constructor<std::string const&>())
                   .enum_("flags")[luabind::value("backward_animation", BACKWARD_ANIMATION),
                       luabind::value("mirrored", MIRRORED), luabind::value("stop_animation", STOP_ANIMATION),
                       luabind::value("box_image", BOX_IMAGE), luabind::value("center_pos", CENTER_POS),
                       luabind::value("smooth_animation", SMOOTH_ANIMATION)]
                   .def(
                       "get_dimensions", +[](CImage const& image) { return image.m_Dimensions; })
                   .def("set_flags", &CImage::SetFlags)
                   .def(
                       "get_flags", +[](CImage const& image) { return image.m_Flags; })
                   .def("add_flags", &CImage::AddFlags)
                   .def("rem_flags", &CImage::RemoveFlags)
                   .def(
                       "set_size",
                       +[](CImage& image, int width, int height) {
                           // Scripts give whole numbers here, and SetSize gets them as floats.
                           image.SetSize(static_cast<float>(width), static_cast<float>(height));
                       })
                   .def(
                       "get_size", +[](CImage const& image) { return image.m_Size; })
                   .def("randomize_time", &CImage::RandomizeTime)
                   .def("set_time", &CImage::SetTime)
                   .def("set_diff_angle", &CImage::SetDiffAngle)
                   .def("play_animation_once", &CImage::PlayAnimationOnce)
                   .def("is_animating_once", &CImage::IsAnimatingOnce)
                   .def("get_image_alpha", &CImage::GetPixelAlpha)
                   .property(
                       "scale", +[](CImage const& image) { return image.m_Scale; }, &CImage::SetScale)
                   .property(
                       "alpha", +[](CImage const& image) { return image.m_Alpha; }, &CImage::SetAlpha)];
}

}
