; Bodies of routines of api_misc.asm that do not fit at their addresses, in our
; own code area.

; Compare_Score's body: B = digits.
misc_compare
.digit  LDA   ,U+
        ORA   #$10                ; space and '0' alike
        PSHS  A
        LDA   ,X+
        ORA   #$10
        CMPA  ,S+
        BNE   .differ
        DECB
        BNE   .digit
        CLRA
        PULS  U,X,B,PC
.differ LDA   #1                  ; the carry of the comparison is still there
        BHI   .done
        INCA
.done   PULS  U,X,B,PC

; A = the next random byte. The three seed bytes at (Vec_Seed_Ptr) are a counter,
; stepped by an odd number so it runs through all 256 values, and two mixing bytes
; that it stirs with adds, rotations and exclusive ors; the answer mixes both, so
; even the first few from a seed spread over the whole range. From the default
; seed the sequence repeats after 861,440 steps, from most others after 7.4
; million.
RANDOM_STEP      EQU   $97

misc_random
        PSHS  X
        LDX   Vec_Seed_Ptr
        LDA   ,X
        ADDA  #RANDOM_STEP
        STA   ,X
        ADDA  1,X
        ASLA                      ; rotated left: bit 7 comes back as bit 0
        ADCA  #0
        EORA  2,X
        STA   1,X
        ADDA  2,X
        ASLA                      ; rotated left three times
        ADCA  #0
        ASLA
        ADCA  #0
        ASLA
        ADCA  #0
        EORA  ,X
        STA   2,X
        ADDA  1,X
        PULS  X,PC
