#include "orv/application_log.h"

namespace orv {

namespace {
application_log* the_instance = nullptr;
}

application_log::application_log(QObject* parent)
    : QObject(parent)
{
}

application_log::~application_log()
{
    if (the_instance == this)
        the_instance = nullptr;
}

void application_log::init(QObject* parent)
{
    if (!the_instance)
        the_instance = new application_log(parent);
}

application_log* application_log::instance()
{
    return the_instance;
}

void application_log::open_log_window() {}

} // namespace orv
