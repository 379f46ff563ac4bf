#pragma once
// While it lives, the calling thread reads and writes files as a user without special rights: a
// file whose mode forbids it stays closed to it. The tests run as root in CI, whom no mode stops,
// so the rights that override a file's mode are dropped from the thread's effective set and given
// back at the end. Processes started meanwhile get them back with their program (vonaussen.h still
// reads such a file).
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class OhneLeserecht {
public:
    OhneLeserecht()
    {
        m_kopf.version = _LINUX_CAPABILITY_VERSION_3;
        m_kopf.pid = 0;   // the calling thread
        if (::syscall(SYS_capget, &m_kopf, m_vorher) != 0) return;
        __user_cap_data_struct ohne[2] = {m_vorher[0], m_vorher[1]};
        for (const int recht : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            ohne[recht / 32].effective &= ~(1u << (recht % 32));
        m_gesetzt = ::syscall(SYS_capset, &m_kopf, ohne) == 0;
    }
    ~OhneLeserecht()
    {
        if (m_gesetzt) (void)::syscall(SYS_capset, &m_kopf, m_vorher);
    }
    OhneLeserecht(const OhneLeserecht&) = delete;
    OhneLeserecht& operator=(const OhneLeserecht&) = delete;

private:
    __user_cap_header_struct m_kopf {};
    __user_cap_data_struct m_vorher[2] {};
    bool m_gesetzt = false;
};
