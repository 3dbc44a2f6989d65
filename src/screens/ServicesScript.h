#pragma once
// What `kerf script` can do with the services: answer the advert on screen
// (`ad reward`, `ad close`, `ad fail`), answer the purchase dialog
// (`purchase ID`, `purchase-cancel ID`), switch our ad network
// (`ad-network normal|unavailable|available|failing`), hold the app-event log
// back (`event-log-delay SECONDS`), and the dump's "ad" field.
class ServicesScript {
  public:
    static void Register();
};
