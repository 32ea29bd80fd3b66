#include "common/interaction.h"

std::unique_ptr<Progress> Interaction::progress(const QString&, int)
{
    return nullptr;
}
