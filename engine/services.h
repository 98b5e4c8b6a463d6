#pragma once

#include "engine/config.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/reachability.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/system_info.h"
#include "engine/texture.h"
#include "engine/url_opener.h"

#include <memory>

namespace engine {

// Everything the components reach through the engine besides the scene itself.
// The program and the tests fill it; nothing here is global.
class Services {
  public:
    Log log;
    Random random;
    Config config;
    Reachability reachability;
    SystemLanguage language{"en"};
    std::unique_ptr<ImageLoader> images;
    std::unique_ptr<Resources> resources;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Http> http;
    std::unique_ptr<UrlOpener> urlOpener;
};

} // namespace engine
