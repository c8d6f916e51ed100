#pragma once

// Makes the service objects (KorvaneSDK, RemoteConfigSDK, CoreAnalytic), each on its own root
// object kept across scene loads, unless they exist already; every scene builder calls it, so they
// exist from the first scene on. Without an installed services bundle (engine::Services) it makes
// nothing: there is nothing to start or send to. The remote configuration takes the deployment's
// cloud-storage URL and legal URLs, and exports into the settings store's folder (the data folder).
void CreateServiceObjects();
