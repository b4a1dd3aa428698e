#include "model/BankFolder.h"

#include <VantorResources.h>

const char* BankFolder::ph6k_user_dat = VantorResources::ph6k_user_dat;
const int BankFolder::ph6k_user_datSize = VantorResources::ph6k_user_datSize;
const char* BankFolder::basicProgram_p6_p6_p = VantorResources::basicProgram_p6_p6_p;
const int BankFolder::basicProgram_p6_p6_pSize = VantorResources::basicProgram_p6_p6_pSize;

ByteArray BankFolder::basicProgram()
{
    ByteArray record (1024, 0);
    const auto* bytes = reinterpret_cast<const std::uint8_t*> (basicProgram_p6_p6_p);
    // A shorter resource leaves zeros at the end; a longer one is cut.
    std::copy_n (bytes, std::min (1024, basicProgram_p6_p6_pSize), record.begin());
    return record;
}

int BankFolder::basicValue (int index)
{
    if (index < 0 || index >= std::min (1024, basicProgram_p6_p6_pSize))
        return -1;
    return reinterpret_cast<const std::uint8_t*> (basicProgram_p6_p6_p)[index];
}

ByteArray BankFolder::factoryBank (int j)
{
    if (j < 0 || j >= numFactoryBanks)
        return {};

    const auto offset = DataContainer::bankOffset (j);
    // Bank 4 starts at 13 + 4 * 102400 = 409613, so it needs 512013 bytes.
    if (offset + 102400 > ph6k_user_datSize)
        return {};

    const auto* bytes = reinterpret_cast<const std::uint8_t*> (ph6k_user_dat) + offset;
    return ByteArray (bytes, bytes + 102400);
}
