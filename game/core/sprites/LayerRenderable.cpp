/*
 * Keeps one shared list of renderables sorted by layer: construction inserts, destruction removes,
 * and DrawAll walks it from its start.
 */
#include "game/core/sprites/LayerRenderable.h"

#include <algorithm>

#include <loki/Singleton.h>

namespace kelvo {

CLayerRenderable::CLayerRenderable(bool active, int32_t layer)
    : m_Active(active)
    , m_Layer(layer)
{
    CLayerRenderableList::Instance().Insert(this);
}

CLayerRenderable::CLayerRenderable(CLayerRenderable const& other)
    : m_Active(other.m_Active)
    , m_Layer(other.m_Layer)
{
    CLayerRenderableList::Instance().Insert(this);
}

CLayerRenderable::~CLayerRenderable()
{
    CLayerRenderableList::Instance().Remove(this);
}

void CLayerRenderable::SetLayer(int32_t layer)
{
    // The new layer must be stored first, because Insert reads it to find the place.
    m_Layer = layer;
    CLayerRenderableList& list = CLayerRenderableList::Instance();
    list.Remove(this);
    list.Insert(this);
}

CLayerRenderableList& CLayerRenderableList::Instance()
{
    return Loki::SingletonHolder<CLayerRenderableList>::Instance();
}

void CLayerRenderableList::Insert(CLayerRenderable* renderable)
{
    // Into layers 1, 3, 5 a new 3 goes just before the 5; without a higher layer it goes to the
    // end.
    auto const behind = std::find_if(m_Entries.begin(), m_Entries.end(),
        [&](CLayerRenderable const* entry) { return entry->m_Layer > renderable->m_Layer; });
    m_Entries.insert(behind, renderable);
}

void CLayerRenderableList::Remove(CLayerRenderable* renderable)
{
    m_Entries.remove(renderable);
}

void CLayerRenderableList::DrawAll(Engine::Graphics& g)
{
    // A Draw must not remove its own entry, or the loop would step on from an erased node.
    for (CLayerRenderable* renderable : m_Entries) {
        if (renderable->m_Active)
            renderable->Draw(g);
    }
}

}
