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

    // The pixels of a row before the first that starts a register's worth
    // of window pixels on a register's boundary, where streaming may begin.
    template <typename L>
    int UnalignedHead(uint32_t const* dest, int count)
    {
        constexpr uintptr_t kBytes = sizeof(typename L::V);
        uintptr_t const misalignment = reinterpret_cast<uintptr_t>(dest) & (kBytes - 1);
        int const head = misalignment == 0 ? 0 : static_cast<int>((kBytes - misalignment) / 4);
        return head < count ? head : count;
    }

    // A whole row: the unaligned head and the rest in the plain form, blocks
    // of L::kPixels between.
    template <typename L, bool Is565>
    void VectorRow(uint32_t* dest, uint16_t const* src, int count)
    {
        ConvertRow const plain = Is565 ? Plain().m_From565 : Plain().m_From555;
        int i = UnalignedHead<L>(dest, count);
        plain(dest, src, i);
        for (; i + L::kPixels <= count; i += L::kPixels)
            WidenBlock<L, Is565>(dest + i, L::Load(src + i));
        plain(dest + i, src + i, count - i);
    }

    // A 32-bit row copied, two registers a step.
    template <typename L>
    void CopyRow(uint32_t* dest, uint32_t const* src, int count)
    {
        constexpr int kStep = 2 * static_cast<int>(sizeof(typename L::V) / 4);
        int i = UnalignedHead<L>(dest, count);
        Plain().m_Copy(dest, src, i);
        for (; i + kStep <= count; i += kStep) {
            L::Stream(dest + i, L::Load(src + i));
            L::Stream(dest + i + kStep / 2, L::Load(src + i + kStep / 2));
        }
        Plain().m_Copy(dest + i, src + i, count - i);
    }

    template <typename L>
    Converters const kVectorConverters{ VectorRow<L, true>, VectorRow<L, false>, CopyRow<L> };
}

}
