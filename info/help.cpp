#include "info/help.h"

#include "platform/implicitinstance.h"

namespace {
ImplicitInstance<class Help> gInstance;
}

Help::Help()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Help"));
}

class Help *Help()
{
    return gInstance.Get();
}
