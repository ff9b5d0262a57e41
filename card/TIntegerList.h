#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A list of 32-bit integers: the card keeps its multi-selection in one.
class TIntegerList
{
public:
    void Add(int32_t Value) { FItems.push_back(Value); }

    // An index outside 0 .. Count - 1 is ignored; later entries move down.
    void Delete(int Index)
    {
        if (Index >= 0 && Index < Count())
            FItems.erase(FItems.begin() + Index);
    }

    bool Find(int32_t Value) const
    {
        for (int32_t Item : FItems)
            if (Item == Value)
                return true;
        return false;
    }

    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    int32_t Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
    int32_t operator[](int Index) const { return Items(Index); }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    std::vector<int32_t> FItems;
};
