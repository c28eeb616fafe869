#include "info/selftest.h"

#include "platform/implicitinstance.h"

namespace {
ImplicitInstance<class selfTest> gInstance;
}

selfTest::selfTest()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("selfTest"));
}

class selfTest *selfTest()
{
    return gInstance.Get();
}

class selfTest *selfTestIfOpen()
{
    return gInstance.IfOpen();
}
