#pragma once
// Reference-counted pointers whose count blocks come from a per-thread pool
// of fixed-size blocks. The storage library reads fragment texts through
// count blocks, so the object's address is the block's first member.
#include <cstdint>
#include <new>
#include <utility>

namespace cvn {

struct SharedCountBlock {
    void* object;  // must stay first
    int32_t count;
    bool ownsObject;
    void (*destroy)(void*);
};

// Per-thread free list of equal-sized blocks. A block may be returned on any
// thread and after its thread's list is gone: blocks are plain allocations.
template <size_t BlockSize>
class FixedBlockSizeMemoryPool {
public:
    static void* AllocateFromPool() {
        FreeList& list = Local();
        if (list.count > 0) return list.blocks[--list.count];
        return ::operator new(BlockSize);
    }
    static void ReturnToPool(void* block) {
        if (block == nullptr) return;
        FreeList& list = Local();
        if (!list.alive || list.count == kMaxCached) {
            ::operator delete(block);
            return;
        }
        list.blocks[list.count++] = block;
    }

private:
    static constexpr size_t kMaxCached = 4096;
    struct FreeList {
        void* blocks[kMaxCached];
        size_t count = 0;
        bool alive = true;
        ~FreeList() {
            alive = false;
            while (count > 0) ::operator delete(blocks[--count]);
        }
    };
    static FreeList& Local() {
        thread_local FreeList list;
        return list;
    }
};

using CountBlockPool = FixedBlockSizeMemoryPool<sizeof(SharedCountBlock)>;

template <typename T>
class SharedPtr {
public:
    SharedPtr() = default;
    // Takes `object`; with owns set, deletes it when the last holder lets go.
    explicit SharedPtr(T* object, bool owns = true) {
        block_ = static_cast<SharedCountBlock*>(CountBlockPool::AllocateFromPool());
        block_->object = object;
        block_->count = 1;
        block_->ownsObject = owns;
        block_->destroy = [](void* p) { delete static_cast<T*>(p); };
    }
    template <typename... Args>
    static SharedPtr Make(Args&&... args) {
        return SharedPtr(new T(std::forward<Args>(args)...), true);
    }
    ~SharedPtr() { Release(); }
    SharedPtr(const SharedPtr& o) : block_(o.block_) {
        if (block_) ++block_->count;
    }
    SharedPtr& operator=(const SharedPtr& o) {
        if (block_ != o.block_) {
            Release();
            block_ = o.block_;
            if (block_) ++block_->count;
        }
        return *this;
    }
    SharedPtr(SharedPtr&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    SharedPtr& operator=(SharedPtr&& o) noexcept {
        if (this != &o) {
            Release();
            block_ = std::exchange(o.block_, nullptr);
        }
        return *this;
    }

    T* get() const { return block_ ? static_cast<T*>(block_->object) : nullptr; }
    T& operator*() const { return *get(); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    int32_t use_count() const { return block_ ? block_->count : 0; }
    // The count block itself, for the storage library's fragment lists.
    SharedCountBlock* block() const { return block_; }

private:
    void Release() {
        if (block_ && --block_->count == 0) {
            if (block_->ownsObject && block_->object) block_->destroy(block_->object);
            CountBlockPool::ReturnToPool(block_);
        }
        block_ = nullptr;
    }
    SharedCountBlock* block_ = nullptr;
};

}  // namespace cvn
