#pragma once

#include <cstdint>
#include <list>

namespace Engine {
class Graphics;
}

namespace kelvo {

// Anything drawn in the one global depth order across owners (scenery, animals,
// the sun, particle systems, shells, melt effects, falling texts). A renderable
// is entered in the list for its whole life: lower layers are drawn first, equal
// layers in the order in which they were entered.
class CLayerRenderable {
public:
    CLayerRenderable(bool active, int32_t layer);
    // A copy is a second entry of the list, drawn on its own.
    CLayerRenderable(CLayerRenderable const& other);
    // Copies the fields; the entry keeps its place (see m_Layer).
    CLayerRenderable& operator=(CLayerRenderable const& other) = default;

    virtual void Draw(Engine::Graphics& g) { }

    // Stores the layer and enters the renderable again, behind those already on it.
    void SetLayer(int32_t layer);

    // Only active renderables are drawn; inactive ones keep their place.
    bool m_Active = true;
    // Read only when the renderable is entered: change it through SetLayer.
    int32_t m_Layer = 0;

protected:
    // Renderables are members of their owners and destroyed through their own class.
    ~CLayerRenderable();
};

// The list of every living renderable (not owned), kept in ascending layer order.
class CLayerRenderableList {
public:
    // Created on first use; a use after it was destroyed at exit throws
    // "Dead Reference Detected".
    static CLayerRenderableList& Instance();

    // Enters the renderable before the first entry of a higher layer.
    void Insert(CLayerRenderable* renderable);
    // Removes every entry of the renderable.
    void Remove(CLayerRenderable* renderable);
    // Draws every active renderable, front of the list first.
    void DrawAll(Engine::Graphics& g);

private:
    std::list<CLayerRenderable*> m_Entries;
};

}
