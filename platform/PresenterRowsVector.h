// The vector conversion rows, written once over a set of lanes L: L::V holds
// L::kPixels 16-bit pixels, and L gives the loads, stores and 16-bit lane
// operations of one instruction set. Each file that includes this builds it
// for its own instruction set (see PresenterRowsAvx2.cpp); it includes
// nothing itself, so that no shared header is built for another set.

namespace plat::PresenterRows {

namespace {
    // L::kPixels pixels to their red byte (under the opaque top byte) and
    // their green-blue pair, stored as 32-bit pixels.
    template <typename L, bool Is565>
    void WidenBlock(uint32_t* dest, typename L::V p)
    {
        using V = typename L::V;
        V const f8 = L::Set16(0xF8);
        V const seven = L::Set16(0x07);
        V red, green;
        if (Is565) {
            red = L::Or(L::And(L::template ShiftRight16<8>(p), f8), L::template ShiftRight16<13>(p));
            green = L::Or(L::And(L::template ShiftRight16<3>(p), L::Set16(0xFC)),
                L::And(L::template ShiftRight16<9>(p), L::Set16(0x03)));
        } else {
            red = L::Or(L::And(L::template ShiftRight16<7>(p), f8), L::And(L::template ShiftRight16<12>(p), seven));
            green = L::Or(L::And(L::template ShiftRight16<2>(p), f8), L::And(L::template ShiftRight16<7>(p), seven));
        }
        V blue = L::Or(L::And(L::template ShiftLeft16<3>(p), f8), L::And(L::template ShiftRight16<2>(p), seven));
        V low = L::Or(L::template ShiftLeft16<8>(green), blue);
        V high = L::Or(red, L::Set16(0xFF00));
        L::StoreInterleaved(dest, low, high);
    }

    // A whole row: blocks of L::kPixels, the rest in the plain form.
    template <typename L, bool Is565>
    void VectorRow(uint32_t* dest, uint16_t const* src, int count)
    {
        int i = 0;
        for (; i + L::kPixels <= count; i += L::kPixels)
            WidenBlock<L, Is565>(dest + i, L::Load(src + i));
        if (i < count)
            (Is565 ? Plain().m_From565 : Plain().m_From555)(dest + i, src + i, count - i);
    }

    template <typename L>
    Converters const kVectorConverters{ VectorRow<L, true>, VectorRow<L, false> };
}

}
