#pragma once
// Listener of an indexed rewarded-video request: told the request's index with each outcome.
namespace sdk {

class ADCallback {
public:
    virtual ~ADCallback() = default;
    virtual void onVideoComplete(int i) = 0;
    virtual void onVideoFailed(int i) = 0;
    virtual void onVideoClose(int i) = 0;
    virtual void onVideoShow(int i) = 0;
};

}  // namespace sdk
